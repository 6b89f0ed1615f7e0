#include "census/thing_census.h"

#include <gtest/gtest.h>

#include "tests/support/lump_fixture.h"
#include "tests/support/map_records.h"
#include "tools/wad_builder.h"

namespace census {
namespace {

using testing_support::LumpFixture;
using testing_support::thing;
using wadbuilder::Thing;

ExaminationOptions optionsFor(int playerMode, int classChoice, int16_t skillChoice, int myClass = 0) {
  ExaminationOptions options;
  options.playerMode = playerMode;
  options.classChoice = classChoice;
  options.skillChoice = skillChoice;
  options.myClass = myClass;
  return options;
}

const CatalogueSlot& slotOf(uint16_t type) { return *ThingCatalogue::slotOf(type); }

ThingCensus tallied(const std::string& lump, const ExaminationOptions& options) {
  LumpFixture fixture(lump);
  ThingCensus census;
  census.tallyLump(fixture.reader, fixture.context, options);
  return census;
}


TEST(ThingCensusTest, CountsEachGroupOfTheThingIndependently) {
  const ExaminationOptions all = optionsFor(0, 0, 7);
  ThingCensus census = tallied(wadbuilder::thingsLump({thing(1, 0x07E7)}), all);
  for (int group = 1; group <= 3; ++group) EXPECT_EQ(census.count(group, slotOf(1)), 1u) << group;

  census = tallied(wadbuilder::thingsLump({thing(1, 0x07E7)}), optionsFor(0, 0, 5));
  EXPECT_EQ(census.count(1, slotOf(1)), 0u);
  EXPECT_EQ(census.count(2, slotOf(1)), 1u);
  EXPECT_EQ(census.count(3, slotOf(1)), 1u);

  census = tallied(wadbuilder::thingsLump({thing(10030, 0x01E1), thing(10030, 0x01E4)}), all);
  EXPECT_EQ(census.count(1, slotOf(10030)), 1u);
  EXPECT_EQ(census.count(2, slotOf(10030)), 0u);
  EXPECT_EQ(census.count(3, slotOf(10030)), 1u);
}

TEST(ThingCensusTest, SkipsFilteredAndUnlistedThingsAndJoinsSpk) {
  ThingCensus census = tallied(wadbuilder::thingsLump({thing(10090, 0x01E7), thing(10091, 0x01E7),
                                                       thing(9013, 0x01E7), thing(0, 0x01E7),
                                                       thing(10030, 0x0187), thing(5, 0x01E7)}),
                               optionsFor(0, 0, 7));
  EXPECT_EQ(census.count(2, slotOf(10090)), 2u);
  EXPECT_EQ(census.count(2, slotOf(10030)), 0u);  // mage only, fighter chosen
  EXPECT_EQ(census.count(2, slotOf(5)), 1u);
  uint32_t total = 0;
  for (uint32_t count : census.counts[1]) total += count;
  EXPECT_EQ(total, 3u);
}

TEST(ThingCensusTest, ReadsOnlyWholeRecords) {
  // At size 59 the trailing 19 bytes hold a whole type and flags, which must not count.
  const std::string three = wadbuilder::thingsLump({thing(81, 0x01E7), thing(81, 0x01E7), thing(81, 0x01E7)});
  for (auto [size, expected] : {std::pair<size_t, uint32_t>{0, 0}, {45, 2}, {39, 1}, {59, 2}, {60, 3}}) {
    ThingCensus census = tallied(three.substr(0, size), optionsFor(0, 0, 7));
    EXPECT_EQ(census.count(1, slotOf(81)), expected) << "size " << size;
  }
}

TEST(ThingCensusTest, ReadsALumpCutShortByTheFileAsFarAsItGoes) {
  std::string lump = wadbuilder::thingsLump({thing(82, 0x01E7), thing(82, 0x01E7)});
  LumpFixture fixture(lump.substr(0, 30), "THINGS", 40000);
  ThingCensus census;
  census.tallyLump(fixture.reader, fixture.context, optionsFor(0, 0, 7));
  EXPECT_EQ(census.count(1, slotOf(82)), 1u);
}

TEST(ThingCensusTest, CountsRecordsAcrossTheReadersChunks) {
  // More records than one bulk read holds.
  std::vector<Thing> things(30000, thing(9002, 0x01E1));
  things.push_back(thing(8030, 0x01E1));
  ThingCensus census = tallied(wadbuilder::thingsLump(things), optionsFor(0, 0, 7));
  EXPECT_EQ(census.count(1, slotOf(9002)), 30000u);
  EXPECT_EQ(census.count(1, slotOf(8030)), 1u);
}

TEST(ThingCensusTest, TotalsHealthAndArmorByOwnClass) {
  std::vector<Thing> things;
  for (uint16_t type : {81, 82, 32, 10120, 8005, 8007, 8006, 8008, 8041}) things.push_back(thing(type, 0x01E7));
  ThingCensus census = tallied(wadbuilder::thingsLump(things), optionsFor(0, 0, 7));
  EXPECT_EQ(census.health(1), 233);
  EXPECT_EQ(census.armor(1, 0), 17);
  EXPECT_EQ(census.armor(1, 1), 16);
  EXPECT_EQ(census.armor(1, 2), 15);

  census = tallied(wadbuilder::thingsLump({thing(81, 0x01E2)}), optionsFor(0, 0, 7));
  EXPECT_EQ(census.health(1), 0);
  EXPECT_EQ(census.health(2), 10);
  EXPECT_EQ(census.health(3), 0);
}

TEST(ThingCensusTest, TotalsPastThirtyTwoBitsDoNotOverflow) {
  ThingCensus census;
  census.counts[0][static_cast<size_t>(slotOf(32).index)] = 4000000000u;     // MYU, 99 each
  census.counts[0][static_cast<size_t>(slotOf(8005).index)] = 4000000000u;   // MSA, 5 for the fighter
  EXPECT_EQ(census.health(1), int64_t{396000000000});
  EXPECT_EQ(census.armor(1, 0), int64_t{20000000000});
}

TEST(ThingCensusTest, ResetEmptiesOneGroupOnly) {
  ThingCensus census = tallied(wadbuilder::thingsLump({thing(10030, 0x01E7)}), optionsFor(0, 0, 7));
  census.resetGroup(2);
  EXPECT_EQ(census.count(1, slotOf(10030)), 1u);
  EXPECT_EQ(census.count(2, slotOf(10030)), 0u);
  EXPECT_EQ(census.count(3, slotOf(10030)), 1u);
}

}  // namespace
}  // namespace census
