#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "census/examination_options.h"
#include "census/thing_census.h"

namespace balance {

// What one things section, or a sum of sections, asks of a player and gives
// on one skill level.
struct LevelFigures {
  int level = 1;
  int64_t monsters = 0;
  int64_t monsterHp = 0;
  int64_t health = 0;
  int64_t armor = 0;
  int64_t blueMana = 0;
  int64_t greenMana = 0;
  int64_t manaArtifacts = 0;

  // monster_hp / health and monster_hp / all mana, in hundredths rounded half
  // away from zero; nothing when the divisor is 0.
  std::optional<int64_t> hpPerHealth() const;
  std::optional<int64_t> hpPerMana() const;
  void add(const LevelFigures& other);
};

// One player's share in a cooperative game of `players`, in tenths rounded
// half away from zero.
struct CoopShare {
  int players = 2;
  int64_t health = 0;
  int64_t armor = 0;
  int64_t mana = 0;
  int64_t monsterHp = 0;
};

// The skill levels of the chosen groups, ascending: group 1 is levels 1 and
// 2, group 2 level 3, group 3 levels 4 and 5.
std::vector<int> chosenLevels(int skillChoice);
// The skill group a level belongs to.
int groupOfLevel(int level);

// The figures of a section's counts on one level, for the options counted.
LevelFigures levelFigures(const census::ThingCensus& things, const census::ExaminationOptions& options, int level);
// The shares of 2, 3 and 4 players; only a cooperative game has them.
std::vector<CoopShare> coopShares(const census::ThingCensus& things, const census::ExaminationOptions& options,
                                  int level);

// `numerator` / `denominator` in units of 1/`scale`, rounded half away from
// zero; nothing when the denominator is 0.
std::optional<int64_t> roundedQuotient(int64_t numerator, int64_t denominator, int64_t scale);
// 2232 in hundredths as "22.32"; 925 in tenths as "92.5".
std::string fixedText(int64_t value, int decimals);

}  // namespace balance
