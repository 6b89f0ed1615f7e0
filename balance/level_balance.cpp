/*
 * Turns a section's thing counts into what one skill level asks of a player and gives, and splits
 * that among cooperative players. Counts are kept per skill group, so the two levels of a group
 * start from the same counts and differ only in boosted mana. Ratios and shares stay integers in
 * hundredths or tenths until they are turned into text.
 */
#include "balance/level_balance.h"

#include "balance/game_facts.h"
#include "census/skill_groups.h"

namespace balance {

namespace {

using census::CatalogueRow;
using census::CatalogueSlot;
using census::ThingCatalogue::slots;

constexpr int kCooperative = 1;

// Another class's weapons give their mana only where a player may pick them up.
bool takesWeaponOf(const census::ExaminationOptions& options, int weaponClass) {
  return weaponClass == options.myClass || options.playerMode != kCooperative;
}

}  // namespace

// Works on magnitudes and puts the sign back last, so halves round away from zero both ways: 5 / 2
// at scale 1 gives (10 + 2) / 4 = 3, and -5 / 2 gives -3. Scaling and doubling come before the
// division, so those products must fit in 64 bits.
std::optional<int64_t> roundedQuotient(int64_t numerator, int64_t denominator, int64_t scale) {
  if (denominator == 0) return std::nullopt;
  const bool negative = (numerator < 0) != (denominator < 0);
  const int64_t n = (numerator < 0 ? -numerator : numerator) * scale;
  const int64_t d = denominator < 0 ? -denominator : denominator;
  const int64_t rounded = (2 * n + d) / (2 * d);
  return negative ? -rounded : rounded;
}

std::string fixedText(int64_t value, int decimals) {
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // The sign is split off because -5 / 100 is 0 and would lose it; -5 in hundredths becomes
  // "-0.05".
  const bool negative = value < 0;
  const int64_t magnitude = negative ? -value : value;
  std::string fraction = std::to_string(magnitude % scale);
  // Puts back the zeros that to_string drops: 2205 in hundredths leaves "5", padded to "05" for
  // "22.05".
  fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
  return (negative ? "-" : "") + std::to_string(magnitude / scale) + (decimals > 0 ? "." + fraction : "");
}

std::optional<int64_t> LevelFigures::hpPerHealth() const { return roundedQuotient(monsterHp, health, 100); }

std::optional<int64_t> LevelFigures::hpPerMana() const {
  return roundedQuotient(monsterHp, blueMana + greenMana, 100);
}

// The level is left alone, so both sides should be of the same level. Ratios are worked out from
// the sums and need no adding.
void LevelFigures::add(const LevelFigures& other) {
  monsters += other.monsters;
  monsterHp += other.monsterHp;
  health += other.health;
  armor += other.armor;
  blueMana += other.blueMana;
  greenMana += other.greenMana;
  manaArtifacts += other.manaArtifacts;
}

std::vector<int> chosenLevels(int skillChoice) {
  std::vector<int> levels;
  census::SkillGroups groups = census::SkillGroups::chosenBy(skillChoice);
  for (int level = 1; level <= 5; ++level) {
    if (groups.has(groupOfLevel(level))) levels.push_back(level);
  }
  return levels;
}

int groupOfLevel(int level) { return level <= 2 ? 1 : level == 3 ? 2 : 3; }

LevelFigures levelFigures(const census::ThingCensus& things, const census::ExaminationOptions& options, int level) {
  const int group = groupOfLevel(level);
  LevelFigures figures;
  figures.level = level;
  for (const CatalogueSlot& slot : slots(CatalogueRow::monsters)) {
    const int health = GameFacts::spawnHealth(slot);
    // Health 0 marks a slot that cannot be killed, so it adds to neither the number of monsters
    // nor their health.
    if (health == 0) continue;
    figures.monsters += things.count(group, slot);
    // Widening health first makes the product 64-bit.
    figures.monsterHp += int64_t{health} * things.count(group, slot);
  }
  figures.health = things.health(group);
  figures.armor = things.armor(group, options.myClass);
  for (const CatalogueSlot& slot : slots(CatalogueRow::ammo)) {
    const uint32_t count = things.count(group, slot);
    // Counted before the gift is looked up, since this slot has no gift and the check below would
    // skip it.
    if (slot.heading == "KOM") figures.manaArtifacts += count;
    std::optional<ManaGift> gift = GameFacts::manaGift(slot);
    if (!gift || (gift->weaponClass && !takesWeaponOf(options, *gift->weaponClass))) continue;
    // Each pickup is boosted before multiplying, as the rounding happens per pickup: three of 15
    // on level 1 give 22 * 3 = 66, not 67.
    figures.blueMana += GameFacts::onLevel(gift->blue, level) * count;
    figures.greenMana += GameFacts::onLevel(gift->green, level) * count;
  }
  return figures;
}

std::vector<CoopShare> coopShares(const census::ThingCensus& things, const census::ExaminationOptions& options,
                                  int level) {
  if (options.playerMode != kCooperative) return {};
  const int group = groupOfLevel(level);
  // Supplies health, armor and monster health only. Its mana counts every copy of a weapon, so
  // mana is summed again below.
  const LevelFigures figures = levelFigures(things, options, level);
  // Pickups go to the first player who reaches them; the own class's weapons
  // and pieces stay, so each player takes every type present once.
  int64_t pickups = 0;
  int64_t weapons = 0;
  for (const CatalogueSlot& slot : slots(CatalogueRow::ammo)) {
    std::optional<ManaGift> gift = GameFacts::manaGift(slot);
    const uint32_t count = things.count(group, slot);
    if (!gift || count == 0) continue;
    // Each kind is boosted and rounded by itself before the two are added.
    const int64_t mana = GameFacts::onLevel(gift->blue, level) + GameFacts::onLevel(gift->green, level);
    if (!gift->weaponClass) {
      pickups += mana * count;
    } else if (*gift->weaponClass == options.myClass) {
      weapons += mana;
    }
  }
  std::vector<CoopShare> shares;
  for (int players = 2; players <= 4; ++players) {
    CoopShare share;
    share.players = players;
    // The number of players is never 0 here, so each quotient holds a value.
    share.health = *roundedQuotient(figures.health, players, 10);
    share.armor = *roundedQuotient(figures.armor, players, 10);
    // Weapons are multiplied by the players so that the division leaves each one a full set:
    // pickups 100 and weapons 37 for 3 players give 211 / 3, kept as 703 tenths.
    share.mana = *roundedQuotient(pickups + weapons * players, players, 10);
    share.monsterHp = *roundedQuotient(figures.monsterHp, players, 10);
    shares.push_back(share);
  }
  return shares;
}

}  // namespace balance
