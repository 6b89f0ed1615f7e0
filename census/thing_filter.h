#pragma once

#include <cstdint>

#include "census/examination_options.h"
#include "census/skill_groups.h"

namespace census {

// The two values the census takes from a 20-byte THINGS record.
struct ThingRecord {
  uint16_t type = 0;
  uint16_t flags = 0;
};

// The options reduced to the flag bits the filter tests; worked out once per
// lump, so judging a thing is a few bit operations.
struct ThingSelection {
  uint16_t modeBit = 0;    // 0 for options out of range: nothing counts
  uint16_t classMask = 0;
  uint8_t chosenGroups = 0;
};

// Decides in which skill groups a thing counts, from its flags alone.
namespace ThingFilter {

ThingSelection selectionFor(const ExaminationOptions& options);

// Present in the chosen mode, for one of the chosen classes, in the group,
// and the group is one the skill choice examines.
inline SkillGroups groupsFor(uint16_t flags, const ThingSelection& selection) {
  if ((flags & selection.modeBit) == 0 || (flags & selection.classMask) == 0) return {};
  // A thing with no skill bit at all is in every group; bits 3 and 4 play no part.
  uint8_t candidates = static_cast<uint8_t>(flags & 0x0007);
  if (candidates == 0) candidates = 0x0007;
  return SkillGroups{static_cast<uint8_t>(candidates & selection.chosenGroups)};
}

inline SkillGroups groupsFor(uint16_t flags, const ExaminationOptions& options) {
  return groupsFor(flags, selectionFor(options));
}

}  // namespace ThingFilter

}  // namespace census
