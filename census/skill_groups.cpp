/*
 * Maps a skill choice to its set of skill groups, and a group with a class to its level name. Both
 * lookups check their range before indexing a table, and return an empty result outside it.
 */
#include "census/skill_groups.h"

#include <array>

namespace census {

namespace {

// Bits of the groups of skill choices 1 … 7: {1}, {2}, {3}, {1, 2}, {2, 3}, {1, 3}, {1, 2, 3}.
constexpr std::array<uint8_t, 8> kChosenBits = {0, 0b001, 0b010, 0b100, 0b011, 0b110, 0b101, 0b111};

// One row per group and one column per class: group 2 with class 1 reads row 1, column 1,
// "PRIEST".
constexpr std::array<std::array<std::string_view, 3>, 3> kSkillNames = {{
    {"SQUIRE and KNIGHT", "ALTAR BOY and ACOLYTE", "APPRENTICE and ENCHANTER"},
    {"WARRIOR", "PRIEST", "SORCERER"},
    {"BERSERKER and TITAN", "CARDINAL PUF and POPE", "WARLOCK and ARCHIMAGE"},
}};

}  // namespace

SkillGroups SkillGroups::chosenBy(int skillChoice) {
  if (skillChoice < 1 || skillChoice > 7) return {};
  return SkillGroups{kChosenBits[static_cast<size_t>(skillChoice)]};
}

std::string_view skillName(int group, int playerClass) {
  if (group < 1 || group > 3 || playerClass < 0 || playerClass > 2) return {};
  return kSkillNames[static_cast<size_t>(group - 1)][static_cast<size_t>(playerClass)];
}

}  // namespace census
