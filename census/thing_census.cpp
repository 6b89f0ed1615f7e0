#include "census/thing_census.h"

#include "census/lump_records.h"
#include "wadtools/little_endian.h"
#include "wadtools/wad_reader.h"

namespace census {

using wadtools::le16;

void ThingCensus::tallyLump(wadtools::WadReader& reader, const wadtools::WadContext& context,
                            const ExaminationOptions& options) {
  const ThingSelection selection = ThingFilter::selectionFor(options);
  forEachRecord(reader, context.entry, ThingRecordLayout::bytes, [&](std::span<const uint8_t> record) {
    if (record.size() < ThingRecordLayout::bytes) return;
    const uint8_t* bytes = record.data();
    tally(ThingRecord{le16(bytes + ThingRecordLayout::type), le16(bytes + ThingRecordLayout::flags)}, selection);
  });
}

void ThingCensus::tally(ThingRecord thing, const ThingSelection& selection) {
  SkillGroups groups = ThingFilter::groupsFor(thing.flags, selection);
  if (groups.empty()) return;
  const CatalogueSlot* slot = ThingCatalogue::slotOf(thing.type);
  if (slot == nullptr) return;
  auto index = static_cast<size_t>(slot->index);
  for (size_t group = 0; group < 3; ++group) counts[group][index] += (groups.bits >> group) & 1u;
}

uint32_t ThingCensus::count(int group, const CatalogueSlot& slot) const {
  if (group < 1 || group > 3) return 0;
  return counts[static_cast<size_t>(group - 1)][static_cast<size_t>(slot.index)];
}

int64_t ThingCensus::health(int group) const {
  int64_t total = 0;
  for (const CatalogueSlot& slot : ThingCatalogue::slots(CatalogueRow::other)) {
    total += int64_t{ThingCatalogue::healthWeight(slot)} * count(group, slot);
  }
  return total;
}

int64_t ThingCensus::armor(int group, int myClass) const {
  int64_t total = 0;
  for (const CatalogueSlot& slot : ThingCatalogue::slots(CatalogueRow::other)) {
    total += int64_t{ThingCatalogue::armorWeight(slot, myClass)} * count(group, slot);
  }
  return total;
}

void ThingCensus::resetGroup(int group) {
  if (group < 1 || group > 3) return;
  counts[static_cast<size_t>(group - 1)].fill(0);
}

}  // namespace census
