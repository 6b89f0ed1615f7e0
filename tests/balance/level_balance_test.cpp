// The balance figures of one section's counts, computed by hand from the
// game's figures: monsters and their health, health and armor, mana per
// class, mode and skill level, the cooperative share and the roundings.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "balance/game_facts.h"
#include "balance/level_balance.h"

namespace {

using balance::CoopShare;
using balance::LevelFigures;
using census::ExaminationOptions;
using census::ThingCensus;

constexpr int kSingle = 0, kCoop = 1, kDeathmatch = 2;
constexpr int kFighter = 0, kCleric = 1;

// The same counts in every skill group, by the report's headings.
ThingCensus counts(const std::vector<std::pair<std::string, uint32_t>>& things) {
  ThingCensus census;
  for (const auto& [heading, count] : things) {
    bool found = false;
    for (census::CatalogueRow row : census::kCatalogueRows) {
      for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) {
        if (slot.heading != heading) continue;
        for (auto& group : census.counts) group[static_cast<size_t>(slot.index)] = count;
        found = true;
      }
    }
    EXPECT_TRUE(found) << heading;
  }
  return census;
}

ExaminationOptions options(int mode, int own) {
  ExaminationOptions chosen;
  chosen.playerMode = mode;
  chosen.classChoice = 6;
  chosen.myClass = own;
  chosen.skillChoice = 7;
  return chosen;
}

TEST(LevelBalanceTest, MonstersHealthAndArmorLeaveTheSpikesOut) {
  const ThingCensus things = counts({{"ETT", 2}, {"KRX", 1}, {"SPK", 3}, {"CRV", 2}, {"QFL", 1}, {"MSA", 1}});
  const LevelFigures f = balance::levelFigures(things, options(kSingle, kCleric), 3);
  EXPECT_EQ(f.monsters, 3);
  EXPECT_EQ(f.monsterHp, 2 * 175 + 5000);
  EXPECT_EQ(f.health, 2 * 10 + 25);
  EXPECT_EQ(f.armor, 2);  // the mesh armor counts 2 for a cleric
  ASSERT_TRUE(f.hpPerHealth());
  EXPECT_EQ(*f.hpPerHealth(), 11889);  // 5350 / 45 = 118.888…
  EXPECT_FALSE(f.hpPerMana());         // no mana: no ratio
}

TEST(LevelBalanceTest, ManaByModeClassAndLevel) {
  // A blue and a combined mana, the fighter's axe and a piece of his fourth
  // weapon, the cleric's staff and a mage's arc of death, and a krater.
  const ThingCensus things =
      counts({{"BMN", 1}, {"CMN", 1}, {"AXE", 1}, {"QIA", 1}, {"STF", 1}, {"AOD", 1}, {"KOM", 2}});
  struct Case {
    int mode;
    int level;
    int64_t blue, green;
  };
  const Case cases[] = {
      // 15 + 20 + 25 + 20, the staff's 25, and green 20 + 20 and the arc's 25.
      {kSingle, 3, 105, 65},
      {kDeathmatch, 2, 105, 65},
      // Another class's weapons cannot be taken in a cooperative game.
      {kCoop, 3, 80, 40},
      {kCoop, 4, 80, 40},
      // Levels 1 and 5 raise each amount by half of itself, rounded down:
      // 22 + 30 + 37 + 30 (+ 37), green 30 + 30 (+ 37).
      {kCoop, 1, 119, 60},
      {kCoop, 5, 119, 60},
      {kSingle, 1, 156, 97},
  };
  for (const Case& c : cases) {
    const LevelFigures f = balance::levelFigures(things, options(c.mode, kFighter), c.level);
    EXPECT_EQ(f.blueMana, c.blue) << "mode " << c.mode << " level " << c.level;
    EXPECT_EQ(f.greenMana, c.green) << "mode " << c.mode << " level " << c.level;
    EXPECT_EQ(f.manaArtifacts, 2);
  }
}

TEST(LevelBalanceTest, CoopShareTakesEachOwnWeaponTypeOncePerPlayer) {
  // Two axes of one type, two blue manas, three flasks, two mesh armors, an ettin.
  const ThingCensus things = counts({{"AXE", 2}, {"BMN", 2}, {"QFL", 3}, {"MSA", 2}, {"ETT", 1}, {"STF", 1}});
  const std::vector<CoopShare> shares = balance::coopShares(things, options(kCoop, kFighter), 3);
  ASSERT_EQ(shares.size(), 3u);
  struct Expected {
    int players;
    int64_t health, armor, mana, hp;
  };
  // In tenths: 75 / n; 10 / n; 30 / n + 25 once; 175 / n.
  const Expected expected[] = {{2, 375, 50, 400, 875}, {3, 250, 33, 350, 583}, {4, 188, 25, 325, 438}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(shares[i].players, expected[i].players);
    EXPECT_EQ(shares[i].health, expected[i].health) << i;
    EXPECT_EQ(shares[i].armor, expected[i].armor) << i;
    EXPECT_EQ(shares[i].mana, expected[i].mana) << i;
    EXPECT_EQ(shares[i].monsterHp, expected[i].hp) << i;
  }
  // Level 1 raises the amounts: 22 × 2 / 2 + 37.
  EXPECT_EQ(balance::coopShares(things, options(kCoop, kFighter), 1)[0].mana, 590);
  EXPECT_TRUE(balance::coopShares(things, options(kSingle, kFighter), 3).empty());
  EXPECT_TRUE(balance::coopShares(things, options(kDeathmatch, kFighter), 3).empty());
}

TEST(LevelBalanceTest, RoundingAndLevels) {
  // The figures of the documented example: 7365 HP against 330 health and 150 + 135 mana.
  EXPECT_EQ(*balance::roundedQuotient(7365, 330, 100), 2232);
  EXPECT_EQ(*balance::roundedQuotient(7365, 285, 100), 2584);
  EXPECT_EQ(*balance::roundedQuotient(1, 8, 100), 13);  // 0.125: half away from zero
  EXPECT_EQ(*balance::roundedQuotient(-1, 8, 100), -13);
  EXPECT_FALSE(balance::roundedQuotient(5, 0, 100));
  EXPECT_EQ(balance::fixedText(2232, 2), "22.32");
  EXPECT_EQ(balance::fixedText(5, 2), "0.05");
  EXPECT_EQ(balance::fixedText(30, 1), "3.0");
  EXPECT_EQ(balance::chosenLevels(7), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(balance::chosenLevels(6), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(balance::chosenLevels(2), (std::vector<int>{3}));
}

}  // namespace

namespace {

// The spawn-health table of docs/balance.md is the code's own.
TEST(GameFactsTest, TheDocumentedSpawnHealthIsTheTable) {
  std::ifstream doc(std::string(WADTOOLS_SOURCE_DIR) + "/docs/balance.md");
  ASSERT_TRUE(doc);
  int rows = 0;
  for (std::string line; std::getline(doc, line);) {
    // "| ETT (Ettin) | 10030 | 175 |": a heading, a name, the type and the health.
    std::istringstream cells(line);
    std::string bar, heading, rest;
    cells >> bar >> heading;
    if (bar != "|" || heading.size() != 3 || !std::getline(cells, rest)) continue;
    const size_t close = rest.find(") | ");
    int type = 0, health = 0;
    char separator = 0;
    std::istringstream numbers(close == std::string::npos ? "" : rest.substr(close + 4));
    std::string tail;
    if (!(numbers >> type >> separator >> health) || separator != '|' || !std::getline(numbers, tail) ||
        tail != " |") {
      continue;
    }
    const census::CatalogueSlot* slot = census::ThingCatalogue::slotOf(static_cast<uint16_t>(type));
    ASSERT_NE(slot, nullptr) << line;
    EXPECT_EQ(slot->heading, heading) << line;
    EXPECT_EQ(balance::GameFacts::spawnHealth(*slot), health) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 18);
  const census::CatalogueSlot* spikes = census::ThingCatalogue::slotOf(10090);
  ASSERT_NE(spikes, nullptr);
  EXPECT_EQ(balance::GameFacts::spawnHealth(*spikes), 0);
}

}  // namespace
