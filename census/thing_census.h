#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "census/examination_options.h"
#include "census/thing_catalogue.h"
#include "census/thing_filter.h"
#include "wad/wad_reader.h"

namespace census {

// The things of one map, counted per skill group and catalogue slot. It knows
// nothing of where its figures are shown.
struct ThingCensus {
  // counts[g − 1][slot.index] for skill group g.
  std::array<std::array<uint32_t, ThingCatalogue::slotCount>, 3> counts{};
  // unknown[g − 1]: the things of group g whose type the game does not
  // define, by type; in ascending order of type.
  std::array<std::map<uint16_t, uint32_t>, 3> unknown{};

  // Adds the things of the THINGS lump in `context.entry`: its whole 20-byte
  // records as far as the file goes; trailing bytes form no record.
  void tallyLump(wad::WadReader& reader, const wad::WadContext& context, const ExaminationOptions& options);
  // Adds one thing.
  void tally(ThingRecord thing, const ThingSelection& selection);
  // Adds every count of `other`, as if its things had been tallied here.
  void add(const ThingCensus& other);

  uint32_t count(int group, const CatalogueSlot& slot) const;
  // Held in 64 bits so that no lump, however large, can overflow them.
  int64_t health(int group) const;
  int64_t armor(int group, int myClass) const;
  // All the things of unknown types in the group.
  uint64_t unknownTotal(int group) const;
  void resetGroup(int group);

 private:
  void addUnknown(uint16_t type, SkillGroups groups);
};

}  // namespace census
