#pragma once

#include <cstdint>
#include <string_view>

namespace census {

// A set of the skill groups 1, 2 and 3: bit g − 1 stands for group g.
struct SkillGroups {
  uint8_t bits = 0;

  bool has(int group) const { return group >= 1 && group <= 3 && (bits >> (group - 1) & 1) != 0; }
  bool empty() const { return bits == 0; }

  // The groups a skill choice of 1 … 7 examines; none for any other value.
  static SkillGroups chosenBy(int skillChoice);
};

// The skill level name of a group for a class (0 fighter, 1 cleric, 2 mage),
// as the menu and the reports show it: "SQUIRE and KNIGHT" for group 1, fighter.
std::string_view skillName(int group, int playerClass);

}  // namespace census
