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

// Decides in which skill groups a thing counts, from its flags alone.
struct ThingFilter {
  // Present in the chosen mode, for one of the chosen classes, in the group,
  // and the group is one the skill choice examines.
  static SkillGroups groupsFor(uint16_t flags, const ExaminationOptions& options);
};

}  // namespace census
