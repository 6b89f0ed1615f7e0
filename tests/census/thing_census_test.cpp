/*
 * Feeds made-up lumps of 20-byte thing records to the census and checks what it counts. Each
 * record passes a filter made from the options and is then counted in up to three groups, by
 * catalogue slot if its type has one, or by type number if the game does not define it. Health and
 * armor totals are worked out afterwards from the slot counts. Most tests take a fresh census from
 * one helper; group numbers start at 1 in the calls but at 0 in the arrays.
 */
#include "census/thing_census.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/lump_fixture.h"
#include "tests/support/map_records.h"
#include "tools/wad_builder.h"

namespace census {
namespace {

using testing_support::LumpFixture;
using testing_support::thing;
using wadbuilder::Thing;

// Fields not named here keep the defaults of ExaminationOptions.
ExaminationOptions optionsFor(int playerMode, int classChoice, int16_t skillChoice, int myClass = 0) {
  ExaminationOptions options;
  options.playerMode = playerMode;
  options.classChoice = classChoice;
  options.skillChoice = skillChoice;
  options.myClass = myClass;
  return options;
}

// The type must have a slot, as the pointer is not tested.
const CatalogueSlot& slotOf(uint16_t type) { return *ThingCatalogue::slotOf(type); }

// Each call starts from an empty census, so counts never add up across two calls.
ThingCensus tallied(const std::string& lump, const ExaminationOptions& options) {
  LumpFixture fixture(lump);
  ThingCensus census;
  census.tallyLump(fixture.reader, fixture.context, options);
  return census;
}


// The lowest three flag bits put a thing in groups 1, 2 and 3: 0x01E1 ends in binary 001 and
// counts in group 1 only, 0x01E4 ends in 100 and counts in group 3 only.
TEST(ThingCensusTest, CountsEachGroupOfTheThingIndependently) {
  const ExaminationOptions all = optionsFor(0, 0, 7);
  ThingCensus census = tallied(wadbuilder::thingsLump({thing(1, 0x07E7)}), all);
  for (int group = 1; group <= 3; ++group) EXPECT_EQ(census.count(group, slotOf(1)), 1u) << group;

  // The same thing as above; skill choice 5 leaves it out of group 1 alone, where 7 counted it in
  // all three.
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
  // One thing of each SPK type, added up in the slot they share.
  EXPECT_EQ(census.count(2, slotOf(10090)), 2u);
  EXPECT_EQ(census.count(2, slotOf(10030)), 0u);  // mage only, fighter chosen
  EXPECT_EQ(census.count(2, slotOf(5)), 1u);
  uint32_t total = 0;
  // counts[1] is group 2. The sum over the whole array, 2 for SPK and 1 for type 5, shows that the
  // skipped things did not land in some other slot.
  for (uint32_t count : census.counts[1]) total += count;
  EXPECT_EQ(total, 3u);
}

TEST(ThingCensusTest, CountsTypesTheGameDoesNotDefineByTypeUnderTheSameFilter) {
  // 3004 and 2001 are no Hexen things; 9013 and 0 are not counted but 9013 is
  // defined, 0 is not; 10030 is mage only here and so in no group.
  const std::vector<Thing> things = {thing(3004, 0x01E7), thing(3004, 0x01E1), thing(2001, 0x01E4),
                                     thing(9013, 0x01E7), thing(0, 0x01E7),    thing(3004, 0x0187)};
  const ExaminationOptions options = optionsFor(0, 0, 7);
  ThingCensus fromLump = tallied(wadbuilder::thingsLump(things), options);
  ThingCensus oneByOne;
  // The same things go one at a time through tally(), with the filter's selection worked out from
  // the same options. Both ways in must give the same result.
  for (const Thing& t : things) oneByOne.tally(ThingRecord{t.type, t.flags}, ThingFilter::selectionFor(options));
  using Unknown = std::map<uint16_t, uint32_t>;
  for (const ThingCensus* census : {&fromLump, &oneByOne}) {
    // Whole maps are compared, so an entry for 9013, which is defined but has no slot, would fail
    // the test.
    EXPECT_EQ(census->unknown[0], (Unknown{{0, 1}, {3004, 2}}));
    EXPECT_EQ(census->unknown[1], (Unknown{{0, 1}, {3004, 1}}));
    EXPECT_EQ(census->unknown[2], (Unknown{{0, 1}, {2001, 1}, {3004, 1}}));
    EXPECT_EQ(census->unknownTotal(3), 3u);
  }
  fromLump.resetGroup(1);
  EXPECT_TRUE(fromLump.unknown[0].empty());
  // Group 2 keeps its one thing of type 0 and one of type 3004: clearing group 1 empties its own
  // map only.
  EXPECT_EQ(fromLump.unknownTotal(2), 2u);
}

TEST(ThingCensusTest, ReadsOnlyWholeRecords) {
  // At size 59 the trailing 19 bytes hold a whole type and flags, which must not count.
  const std::string three = wadbuilder::thingsLump({thing(81, 0x01E7), thing(81, 0x01E7), thing(81, 0x01E7)});
  // The count is the size divided by 20, rounded down: 39 bytes give 1, 45 and 59 give 2, and 60
  // give 3.
  for (auto [size, expected] : {std::pair<size_t, uint32_t>{0, 0}, {45, 2}, {39, 1}, {59, 2}, {60, 3}}) {
    ThingCensus census = tallied(three.substr(0, size), optionsFor(0, 0, 7));
    EXPECT_EQ(census.count(1, slotOf(81)), expected) << "size " << size;
  }
}

TEST(ThingCensusTest, ReadsALumpCutShortByTheFileAsFarAsItGoes) {
  std::string lump = wadbuilder::thingsLump({thing(82, 0x01E7), thing(82, 0x01E7)});
  // The 30 bytes hold one whole record and half of the next. Reading must end with the bytes that
  // are there, whatever size the fixture is told.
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

TEST(ThingCensusTest, FlagBitsAboveTheModeBitsPlayNoPart) {
  // Bits 11 to 15 set or not, each thing counts as its low eleven bits say.
  for (uint16_t high : {0x0000, 0x0800, 0xF800}) {
    ThingCensus census = tallied(wadbuilder::thingsLump({thing(81, static_cast<uint16_t>(high | 0x0222)),
                                                         thing(81, static_cast<uint16_t>(high | 0x0421)),
                                                         thing(81, static_cast<uint16_t>(high | 0x0200))}),
                                 optionsFor(1, 0, 7));
    // The second thing is deathmatch only; the third has no class bit.
    EXPECT_EQ(census.count(1, slotOf(81)), 0u) << high;
    // 0x0222 has group bit 2, the fighter's class bit 0x20 and mode bit 0x200, which the options
    // ask for, so it is the only thing counted.
    EXPECT_EQ(census.count(2, slotOf(81)), 1u) << high;
    EXPECT_EQ(census.count(3, slotOf(81)), 0u) << high;
  }
}

TEST(ThingCensusTest, CountsALumpOfMoreThingsThanTheTallyGathersAtOnce) {
  // Past 2^20 things the tally empties its gathered counts into the census
  // mid-lump; a lost or doubled count shows here. Built raw, it is large.
  const size_t records = (size_t{1} << 20) + 1000;
  std::string lump(records * 20, '\0');
  for (size_t i = 0; i < records; ++i) {
    // Every thing in groups 1 and 3; every fourth one in group 2 as well.
    uint16_t flags = i % 4 == 0 ? 0x01E7 : 0x01E5;
    // The type is at byte 10 of a record and the flags at byte 12, low byte first. 81 fits in one
    // byte, so byte 11 can stay zero.
    lump[i * 20 + 10] = 81;
    lump[i * 20 + 12] = static_cast<char>(flags & 0xFF);
    lump[i * 20 + 13] = static_cast<char>(flags >> 8);
  }
  ThingCensus census = tallied(lump, optionsFor(0, 0, 7));
  EXPECT_EQ(census.count(1, slotOf(81)), records);
  // Records 0, 4, 8 and so on, so the quotient is rounded up: (1049576 + 3) / 4 = 262394.
  EXPECT_EQ(census.count(2, slotOf(81)), (records + 3) / 4);
  EXPECT_EQ(census.count(3, slotOf(81)), records);
}

TEST(ThingCensusTest, TotalsHealthAndArmorByOwnClass) {
  std::vector<Thing> things;
  for (uint16_t type : {81, 82, 32, 10120, 8005, 8007, 8006, 8008, 8041}) things.push_back(thing(type, 0x01E7));
  ThingCensus census = tallied(wadbuilder::thingsLump(things), optionsFor(0, 0, 7));
  // 10 + 25 + 99 + 99 from the first four types; the armor items add nothing to health.
  EXPECT_EQ(census.health(1), 233);
  // The second argument is the class. The fighter gets 5 + 3 + 4 + 1 + 4 = 17, the cleric 2 + 1 +
  // 5 + 4 + 4 = 16 and the mage 1 + 2 + 3 + 5 + 4 = 15.
  EXPECT_EQ(census.armor(1, 0), 17);
  EXPECT_EQ(census.armor(1, 1), 16);
  EXPECT_EQ(census.armor(1, 2), 15);

  // 0x01E2 carries the bit of group 2 alone, so the ten points show up there and in no other
  // group.
  census = tallied(wadbuilder::thingsLump({thing(81, 0x01E2)}), optionsFor(0, 0, 7));
  EXPECT_EQ(census.health(1), 0);
  EXPECT_EQ(census.health(2), 10);
  EXPECT_EQ(census.health(3), 0);
}

TEST(ThingCensusTest, TotalsPastThirtyTwoBitsDoNotOverflow) {
  ThingCensus census;
  // Written straight into the array, as a lump with this many things would be far too large. The
  // count itself still fits in 32 unsigned bits, whose limit is 4294967295.
  census.counts[0][static_cast<size_t>(slotOf(32).index)] = 4000000000u;     // MYU, 99 each
  census.counts[0][static_cast<size_t>(slotOf(8005).index)] = 4000000000u;   // MSA, 5 for the fighter
  // 4000000000 * 99 is far past 32 bits, so the product has to be worked out in 64 bits, not
  // widened afterwards.
  EXPECT_EQ(census.health(1), int64_t{396000000000});
  EXPECT_EQ(census.armor(1, 0), int64_t{20000000000});
}

TEST(ThingCensusTest, ResetEmptiesOneGroupOnly) {
  // The thing counts in all three groups, so a reset that cleared too much or the wrong group
  // would show in a neighbour.
  ThingCensus census = tallied(wadbuilder::thingsLump({thing(10030, 0x01E7)}), optionsFor(0, 0, 7));
  census.resetGroup(2);
  EXPECT_EQ(census.count(1, slotOf(10030)), 1u);
  EXPECT_EQ(census.count(2, slotOf(10030)), 0u);
  EXPECT_EQ(census.count(3, slotOf(10030)), 1u);
}

}  // namespace
}  // namespace census
