#include "census/thing_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace census {
namespace {

struct Listed {
  uint16_t type;
  CatalogueRow row;
  int position;
  const char* heading;
};

using R = CatalogueRow;

// Every counted type with the place it is counted in.
const Listed kListed[] = {
    {1, R::starts, 1, "1"}, {2, R::starts, 2, "2"}, {3, R::starts, 3, "3"}, {4, R::starts, 4, "4"},
    {11, R::starts, 5, "DEATHMATCH"},
    {10030, R::monsters, 1, "ETT"}, {10060, R::monsters, 2, "AFR"}, {31, R::monsters, 3, "GCS"},
    {8080, R::monsters, 4, "BCS"}, {121, R::monsters, 5, "STK"}, {120, R::monsters, 6, "STL"},
    {8020, R::monsters, 7, "WEN"}, {107, R::monsters, 8, "CEN"}, {115, R::monsters, 9, "SLG"},
    {34, R::monsters, 10, "REV"}, {10011, R::monsters, 11, "RVB"}, {114, R::monsters, 12, "BSH"},
    {254, R::monsters, 13, "WYV"}, {10080, R::monsters, 14, "HRS"}, {10100, R::monsters, 15, "ZED"},
    {10101, R::monsters, 16, "TRA"}, {10102, R::monsters, 17, "MEN"}, {10200, R::monsters, 18, "KRX"},
    {10090, R::monsters, 19, "SPK"}, {10091, R::monsters, 19, "SPK"},
    {8010, R::ammo, 1, "AXE"}, {123, R::ammo, 2, "HAM"}, {12, R::ammo, 3, "QIA"}, {13, R::ammo, 4, "QIB"},
    {16, R::ammo, 5, "QIC"}, {10, R::ammo, 6, "STF"}, {8009, R::ammo, 7, "FIS"}, {18, R::ammo, 8, "WRA"},
    {19, R::ammo, 9, "WRB"}, {20, R::ammo, 10, "WRC"}, {53, R::ammo, 11, "FRS"}, {8040, R::ammo, 12, "AOD"},
    {21, R::ammo, 13, "BLA"}, {22, R::ammo, 14, "BLB"}, {23, R::ammo, 15, "BLC"}, {122, R::ammo, 16, "BMN"},
    {124, R::ammo, 17, "GMN"}, {8004, R::ammo, 18, "CMN"}, {8003, R::ammo, 19, "KOM"},
    {81, R::other, 1, "CRV"}, {82, R::other, 2, "QFL"}, {32, R::other, 3, "MYU"}, {10120, R::other, 4, "INC"},
    {8005, R::other, 5, "MSA"}, {8007, R::other, 6, "PLH"}, {8006, R::other, 7, "FSH"},
    {8008, R::other, 8, "AMU"}, {8041, R::other, 9, "BRC"}, {30, R::other, 10, "PRK"},
    {33, R::other, 11, "TCH"}, {36, R::other, 12, "CAO"}, {83, R::other, 13, "WOW"}, {84, R::other, 14, "ICO"},
    {8002, R::other, 15, "BOS"}, {10040, R::other, 16, "BAN"}, {10110, R::other, 17, "REP"},
    {8000, R::other, 18, "FLH"}, {86, R::other, 19, "DKS"},
    {9002, R::items, 1, "YR"}, {9003, R::items, 2, "HD"}, {9004, R::items, 3, "RP"}, {9005, R::items, 4, "E1"},
    {9006, R::items, 5, "S1"}, {9007, R::items, 6, "DC"}, {9008, R::items, 7, "LO"}, {9009, R::items, 8, "E2"},
    {9010, R::items, 9, "S2"}, {9011, R::items, 10, "SO"}, {9012, R::items, 11, "HB"}, {5, R::items, 12, "SW"},
    {9014, R::items, 13, "FM"}, {9015, R::items, 14, "GS"}, {9016, R::items, 15, "HR"},
    {9017, R::items, 16, "SG"}, {9018, R::items, 17, "C1"}, {9019, R::items, 18, "C2"},
    {9020, R::items, 19, "C3"}, {9021, R::items, 20, "C4"}, {8104, R::items, 21, "XMR"},
    {8030, R::keys, 1, "S"}, {8031, R::keys, 2, "C"}, {8032, R::keys, 3, "A"}, {8033, R::keys, 4, "F"},
    {8034, R::keys, 5, "E"}, {8035, R::keys, 6, "D"}, {8036, R::keys, 7, "V"}, {8037, R::keys, 8, "R"},
    {8038, R::keys, 9, "W"}, {8039, R::keys, 10, "P"}, {8200, R::keys, 11, "T"},
};

TEST(ThingCatalogueTest, CountsExactlyTheListedTypesEachInItsSlot) {
  ASSERT_EQ(std::size(kListed), 95u);
  std::set<unsigned> listed;
  for (const Listed& expected : kListed) {
    listed.insert(expected.type);
    const CatalogueSlot* slot = ThingCatalogue::slotOf(expected.type);
    ASSERT_NE(slot, nullptr) << "type " << expected.type;
    EXPECT_EQ(slot->row, expected.row) << "type " << expected.type;
    EXPECT_EQ(slot->position, expected.position) << "type " << expected.type;
    EXPECT_EQ(slot->heading, expected.heading) << "type " << expected.type;
  }
  int counted = 0;
  for (unsigned type = 0; type <= 0xFFFF; ++type) {
    const CatalogueSlot* slot = ThingCatalogue::slotOf(static_cast<uint16_t>(type));
    // The index the tally counts by names the same slot, or the spare one.
    EXPECT_EQ(ThingCatalogue::slotIndexOf(static_cast<uint16_t>(type)),
              slot ? slot->index : ThingCatalogue::slotCount)
        << "type " << type;
    if (slot == nullptr) continue;
    ++counted;
    EXPECT_TRUE(listed.count(type)) << "type " << type << " is counted but not listed";
  }
  EXPECT_EQ(counted, 95);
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
  const std::pair<CatalogueRow, size_t> sizes[] = {{R::starts, 5}, {R::monsters, 19}, {R::ammo, 19},
                                                   {R::other, 19}, {R::items, 21},    {R::keys, 11}};
  std::set<int> indexes;
  for (auto [row, size] : sizes) {
    auto slots = ThingCatalogue::slots(row);
    ASSERT_EQ(slots.size(), size);
    for (size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(slots[i].row, row);
      EXPECT_EQ(slots[i].position, static_cast<int>(i) + 1);
      indexes.insert(slots[i].index);
    }
  }
  EXPECT_EQ(indexes.size(), 94u);
  EXPECT_EQ(*indexes.rbegin(), 93);
}

TEST(ThingCatalogueTest, WeighsHealthAndArmorItemsOnly) {
  struct Weight {
    uint16_t type;
    int health;
    int fighter, cleric, mage;
  };
  const Weight weights[] = {{81, 10, 0, 0, 0},   {82, 25, 0, 0, 0},   {32, 99, 0, 0, 0},  {10120, 99, 0, 0, 0},
                            {8005, 0, 5, 2, 1},  {8007, 0, 3, 1, 2},  {8006, 0, 4, 5, 3}, {8008, 0, 1, 4, 5},
                            {8041, 0, 4, 4, 4},  {30, 0, 0, 0, 0},    {10030, 0, 0, 0, 0}, {9002, 0, 0, 0, 0}};
  for (const Weight& w : weights) {
    const CatalogueSlot& slot = *ThingCatalogue::slotOf(w.type);
    EXPECT_EQ(ThingCatalogue::healthWeight(slot), w.health) << "type " << w.type;
    EXPECT_EQ(ThingCatalogue::armorWeight(slot, 0), w.fighter) << "type " << w.type;
    EXPECT_EQ(ThingCatalogue::armorWeight(slot, 1), w.cleric) << "type " << w.type;
    EXPECT_EQ(ThingCatalogue::armorWeight(slot, 2), w.mage) << "type " << w.type;
  }
}

}  // namespace
}  // namespace census
