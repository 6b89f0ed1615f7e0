#include "census/thing_census.h"

#include <algorithm>
#include <array>

#include "census/lump_records.h"
#include "wad/little_endian.h"
#include "wad/wad_reader.h"

namespace census {

namespace {

using wad::le16;

// Every slot, the spare one and the one of unknown types.
constexpr size_t kTallyIndexes = ThingCatalogue::unknownIndex + 1;

// The filter reads flag bits 0 to 10 only.
constexpr size_t kFilterFlags = 2048;
constexpr uint16_t kFilterFlagMask = kFilterFlags - 1;

// A lump's counts are gathered three to a 64-bit word, one 21-bit lane per
// group, so each thing costs one addition; the lanes are emptied into the
// census before they could fill.
constexpr unsigned kLaneBits = 21;
constexpr uint64_t kLaneMask = (uint64_t{1} << kLaneBits) - 1;
constexpr size_t kRecordsPerEmptying = size_t{1} << (kLaneBits - 1);

// What one thing adds to its slot's word, by its group mask.
constexpr std::array<uint64_t, 8> kLaneSteps = [] {
  std::array<uint64_t, 8> steps{};
  for (size_t groups = 0; groups < 8; ++groups) {
    for (unsigned g = 0; g < 3; ++g) steps[groups] |= uint64_t{(groups >> g) & 1u} << (kLaneBits * g);
  }
  return steps;
}();

// The group mask of every value of the flag bits the filter reads, for one
// option set. Kept while the options stay the same: every lump of a pass.
struct GroupTable {
  bool built = false;
  ThingSelection selection;
  std::array<uint8_t, kFilterFlags> groups{};
};

const std::array<uint8_t, kFilterFlags>& groupTableFor(const ThingSelection& selection) {
  thread_local GroupTable table;
  const ThingSelection& held = table.selection;
  if (!table.built || held.modeBit != selection.modeBit || held.classMask != selection.classMask ||
      held.chosenGroups != selection.chosenGroups) {
    for (size_t flags = 0; flags < kFilterFlags; ++flags) {
      table.groups[flags] = ThingFilter::groupsFor(static_cast<uint16_t>(flags), selection).bits;
    }
    table.selection = selection;
    table.built = true;
  }
  return table.groups;
}

}  // namespace

void ThingCensus::tallyLump(wad::WadReader& reader, const wad::WadContext& context,
                            const ExaminationOptions& options) {
  const std::array<uint8_t, kFilterFlags>& groupsOf = groupTableFor(ThingFilter::selectionFor(options));
  std::array<uint64_t, kTallyIndexes> lanes{};
  size_t sinceEmptied = 0;
  auto empty = [&] {
    for (size_t slot = 0; slot < ThingCatalogue::slotCount; ++slot) {
      for (unsigned g = 0; g < 3; ++g) {
        counts[g][slot] += static_cast<uint32_t>((lanes[slot] >> (kLaneBits * g)) & kLaneMask);
      }
    }
    lanes.fill(0);
    sinceEmptied = 0;
  };
  // Whole records only; a trailing part of one is no thing.
  reader.forEachChunk(context.entry, ThingRecordLayout::bytes, [&](std::span<const uint8_t> chunk) {
    const uint8_t* p = chunk.data();
    size_t records = chunk.size() / ThingRecordLayout::bytes;
    while (records > 0) {
      size_t batch = std::min(records, kRecordsPerEmptying - sinceEmptied);
      // Uncatalogued types count in the spare slot, and a thing in no group
      // adds 0; only a type the game does not define, rare in a Hexen map,
      // takes a branch of its own.
      for (const uint8_t* end = p + batch * ThingRecordLayout::bytes; p != end; p += ThingRecordLayout::bytes) {
        const uint16_t type = le16(p + ThingRecordLayout::type);
        const uint8_t groups = groupsOf[le16(p + ThingRecordLayout::flags) & kFilterFlagMask];
        const auto slot = static_cast<size_t>(ThingCatalogue::tallyIndexOf(type));
        lanes[slot] += kLaneSteps[groups];
        if (slot == ThingCatalogue::unknownIndex) [[unlikely]] addUnknown(type, SkillGroups{groups});
      }
      records -= batch;
      sinceEmptied += batch;
      if (sinceEmptied == kRecordsPerEmptying) empty();
    }
  });
  empty();
}

void ThingCensus::tally(ThingRecord thing, const ThingSelection& selection) {
  SkillGroups groups = ThingFilter::groupsFor(thing.flags, selection);
  if (groups.empty()) return;
  const auto index = static_cast<size_t>(ThingCatalogue::tallyIndexOf(thing.type));
  if (index == ThingCatalogue::unknownIndex) addUnknown(thing.type, groups);
  if (index >= ThingCatalogue::slotCount) return;
  for (size_t group = 0; group < 3; ++group) counts[group][index] += (groups.bits >> group) & 1u;
}

void ThingCensus::add(const ThingCensus& other) {
  for (size_t group = 0; group < 3; ++group) {
    for (size_t slot = 0; slot < counts[group].size(); ++slot) counts[group][slot] += other.counts[group][slot];
    for (const auto& [type, count] : other.unknown[group]) unknown[group][type] += count;
  }
}

void ThingCensus::addUnknown(uint16_t type, SkillGroups groups) {
  for (size_t group = 0; group < 3; ++group) {
    if ((groups.bits >> group) & 1u) ++unknown[group][type];
  }
}

uint64_t ThingCensus::unknownTotal(int group) const {
  if (group < 1 || group > 3) return 0;
  uint64_t total = 0;
  for (const auto& [type, count] : unknown[static_cast<size_t>(group - 1)]) total += count;
  return total;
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
  unknown[static_cast<size_t>(group - 1)].clear();
}

}  // namespace census
