/*
 * Holds the catalogue of map thing types to fixed totals and hand-picked entries. The lookups run
 * from a type number to its slot, its slot index, its tally index and whether the game defines it,
 * and several tests walk all 65536 types to show that these answers agree. Further tests read the
 * catalogue the other way, row by row, and check the health and armor weights of single slots. The
 * catalogue is used through static calls, so the tests share no state and may run in any order.
 */
#include "census/thing_catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace census {
namespace {

struct Listed {
  uint16_t type;
  CatalogueRow row;
  // Counted from 1 within the row, not across the catalogue.
  int position;
  const char* heading;
};

using R = CatalogueRow;

// Hand-picked types and where they are counted: the first and last slot of
// every row, both types of SPK, and the odd ones out (SW counts type 5).
const Listed kPicked[] = {
    {1, R::starts, 1, "1"},         {11, R::starts, 5, "DEATHMATCH"}, {10030, R::monsters, 1, "ETT"},
    {10090, R::monsters, 19, "SPK"}, {10091, R::monsters, 19, "SPK"},  {8010, R::ammo, 1, "AXE"},
    {8003, R::ammo, 19, "KOM"},      {81, R::other, 1, "CRV"},         {8005, R::other, 5, "MSA"},
    {86, R::other, 19, "DKS"},       {9002, R::items, 1, "YR"},        {5, R::items, 12, "SW"},
    {9021, R::items, 20, "C4"},      {8104, R::items, 21, "XMR"},      {8030, R::keys, 1, "S"},
    {8200, R::keys, 11, "T"},
};

TEST(ThingCatalogueTest, CountsPickedTypesInTheirSlots) {
  for (const Listed& expected : kPicked) {
    // Null for a type that is not counted, so the ASSERT below has to come before the slot is
    // read.
    const CatalogueSlot* slot = ThingCatalogue::slotOf(expected.type);
    ASSERT_NE(slot, nullptr) << "type " << expected.type;
    EXPECT_EQ(slot->row, expected.row) << "type " << expected.type;
    EXPECT_EQ(slot->position, expected.position) << "type " << expected.type;
    EXPECT_EQ(slot->heading, expected.heading) << "type " << expected.type;
  }
}

// The two totals differ by one because types 10090 and 10091 share a slot.
TEST(ThingCatalogueTest, Counts95TypesIn94Slots) {
  int counted = 0;
  std::set<const CatalogueSlot*> slots;
  // The counter is wider than 16 bits: a uint16_t would wrap from 65535 to 0 and the loop would
  // not end.
  for (unsigned type = 0; type <= 0xFFFF; ++type) {
    const CatalogueSlot* slot = ThingCatalogue::slotOf(static_cast<uint16_t>(type));
    // The index the tally counts by names the same slot, or the spare one.
    EXPECT_EQ(ThingCatalogue::slotIndexOf(static_cast<uint16_t>(type)),
              slot ? slot->index : ThingCatalogue::slotCount)
        << "type " << type;
    if (slot == nullptr) continue;
    ++counted;
    // Slots are told apart by address, so a lookup must return the same object each time for the
    // same slot.
    slots.insert(slot);
    // A slot counts the types it names, so its types lead back to it.
    bool named = false;
    // Only the first typeCount entries of types are looked at.
    for (int t = 0; t < slot->typeCount; ++t) named = named || slot->types[static_cast<size_t>(t)] == type;
    EXPECT_TRUE(named) << "type " << type << " in slot " << slot->heading;
  }
  EXPECT_EQ(counted, 95);
  EXPECT_EQ(slots.size(), 94u);
}

TEST(ThingCatalogueTest, KnowsThe249TypesTheGameDefinesAndEveryCountedOne) {
  int defined = 0;
  for (unsigned type = 0; type <= 0xFFFF; ++type) {
    const auto t = static_cast<uint16_t>(type);
    if (ThingCatalogue::gameDefines(t)) ++defined;
    // This holds in one direction only: of the 249 defined types 95 are counted, which leaves 154
    // that are defined but have no slot.
    if (ThingCatalogue::slotOf(t) != nullptr) {
      EXPECT_TRUE(ThingCatalogue::gameDefines(t)) << "type " << type;
    }
    // Both sides are truth values, so this checks both ways: an undefined type gets unknownIndex,
    // and a defined one, counted or not, gets some other index.
    EXPECT_EQ(ThingCatalogue::tallyIndexOf(t) == ThingCatalogue::unknownIndex, !ThingCatalogue::gameDefines(t));
  }
  EXPECT_EQ(defined, 249);
  // The ends of some ranges.
  for (uint16_t type : {1, 7, 140, 1400, 1410, 3002, 8000, 8002, 10225, 10503}) {
    EXPECT_TRUE(ThingCatalogue::gameDefines(type)) << type;
  }
  // Several of these lie one past a type above, as 8 after 7, 141 after 140 and 10504 after 10503;
  // 8001 is a gap between two defined types.
  for (uint16_t type : {0, 8, 35, 141, 1411, 3003, 8001, 9022, 10504, 65535}) {
    EXPECT_FALSE(ThingCatalogue::gameDefines(type)) << type;
  }
}

TEST(ThingCatalogueTest, LeavesOutUnlistedTypesAndCountsTypeFiveAsSw) {
  EXPECT_EQ(ThingCatalogue::slotOf(0), nullptr);
  EXPECT_EQ(ThingCatalogue::slotOf(9013), nullptr);
  EXPECT_EQ(ThingCatalogue::slotOf(65535), nullptr);
  ASSERT_NE(ThingCatalogue::slotOf(5), nullptr);
  EXPECT_EQ(ThingCatalogue::slotOf(5)->heading, "SW");
  EXPECT_EQ(ThingCatalogue::slotOf(10090), ThingCatalogue::slotOf(10091));
}

TEST(ThingCatalogueTest, RowsHoldTheirSlotsInPositionOrder) {
  // The sizes add up to 5 + 19 + 19 + 19 + 21 + 11 = 94, the number of slots.
  const std::pair<CatalogueRow, size_t> sizes[] = {{R::starts, 5}, {R::monsters, 19}, {R::ammo, 19},
                                                   {R::other, 19}, {R::items, 21},    {R::keys, 11}};
  std::set<int> indexes;
  for (auto [row, size] : sizes) {
    auto slots = ThingCatalogue::slots(row);
    ASSERT_EQ(slots.size(), size);
    for (size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(slots[i].row, row);
      // A slot's place in its row must match its position, which starts at 1 while i starts at 0.
      EXPECT_EQ(slots[i].position, static_cast<int>(i) + 1);
      indexes.insert(slots[i].index);
    }
  }
  EXPECT_EQ(indexes.size(), 94u);
  // With 94 different indexes and 93 as the largest, they run from 0 to 93 without a gap as long
  // as none is negative. That is what lets them address an array of slotCount entries.
  EXPECT_EQ(*indexes.rbegin(), 93);
}

TEST(ThingCatalogueTest, WeighsHealthAndArmorItemsOnly) {
  struct Weight {
    uint16_t type;
    int health;
    int fighter, cleric, mage;
  };
  // A health item weighs the same for everyone, an armor item differs by class: 8005 gives 5, 2
  // and 1. The last three types have slots but weigh nothing.
  const Weight weights[] = {{81, 10, 0, 0, 0},   {82, 25, 0, 0, 0},   {32, 99, 0, 0, 0},  {10120, 99, 0, 0, 0},
                            {8005, 0, 5, 2, 1},  {8007, 0, 3, 1, 2},  {8006, 0, 4, 5, 3}, {8008, 0, 1, 4, 5},
                            {8041, 0, 4, 4, 4},  {30, 0, 0, 0, 0},    {10030, 0, 0, 0, 0}, {9002, 0, 0, 0, 0}};
  for (const Weight& w : weights) {
    // Dereferenced without a test, so a type added to the table must have a slot.
    const CatalogueSlot& slot = *ThingCatalogue::slotOf(w.type);
    EXPECT_EQ(ThingCatalogue::healthWeight(slot), w.health) << "type " << w.type;
    EXPECT_EQ(ThingCatalogue::armorWeight(slot, 0), w.fighter) << "type " << w.type;
    EXPECT_EQ(ThingCatalogue::armorWeight(slot, 1), w.cleric) << "type " << w.type;
    EXPECT_EQ(ThingCatalogue::armorWeight(slot, 2), w.mage) << "type " << w.type;
  }
}

}  // namespace
}  // namespace census
