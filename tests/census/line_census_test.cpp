/*
 * Builds LINEDEFS and SECTORS lumps from records, lets LineCensus scan them and checks the counts,
 * then checks the report lines written from a census. The scans put their results into the census
 * object itself, where the report functions read them, so the report tests can fill the fields by
 * hand instead of scanning. Special cases are lumps that end inside a record, lumps too long for
 * one gathering, and a census used for a second scan.
 */
#include "census/line_census.h"

#include <gtest/gtest.h>

#include "census/reject_mapinfo_lines.h"
#include "tests/support/lump_fixture.h"
#include "tests/support/map_records.h"
#include "tests/support/program_run.h"
#include "tools/wad_builder.h"
#include "wad/directory_entry.h"

namespace census {
namespace {

using testing_support::line;
using testing_support::LumpFixture;
using testing_support::readFile;
using testing_support::sector;
using testing_support::TempDir;
using wadbuilder::Linedef;
using wadbuilder::Sector;

LineCensus scannedLines(const std::string& lump, std::optional<uint32_t> claimedSize = std::nullopt) {
  LumpFixture fixture(lump, "LINEDEFS", claimedSize);
  LineCensus census;
  census.scanLinedefs(fixture.reader, fixture.context.entry);
  return census;
}

TEST(LineCensusTest, CountsEachSpecialInItsOwnCount) {
  std::vector<Linedef> lines;
  // 74 is the exit and 75, twice, the ends; 28, 42 to 46 and 94 make seven crushers; 70 and 71,
  // twice, make three teleporters. The others, many of them next to a counted number, must add
  // nothing.
  for (uint8_t special : {74, 75, 75, 28, 42, 43, 44, 45, 46, 94, 70, 71, 71, 0, 73, 76, 29, 72, 255}) {
    lines.push_back(line(special));
  }
  LineCensus census = scannedLines(wadbuilder::linedefsLump(lines));
  EXPECT_EQ(census.exits, 1u);
  EXPECT_EQ(census.ends, 2u);
  EXPECT_EQ(census.crushers, 7u);
  EXPECT_EQ(census.teleporters, 3u);
  EXPECT_EQ(lockedKeyTexts(census), "");
}

TEST(LineCensusTest, LockedDoorsNameKeysOneToEleven) {
  struct KeyCase {
    std::vector<uint8_t> fourthArguments;
    std::string keys;
  };
  // Keys are listed once each and in the order of their numbers, not of the lines: 11, 1, 4 gives
  // S F T. The numbers 0, 12 and 255 name no key.
  const KeyCase cases[] = {
      {{0}, ""}, {{12}, ""}, {{255}, ""}, {{4}, " F"}, {{4, 4, 4}, " F"}, {{11}, " T"},
      {{11, 1, 4, 0, 12}, " S F T"}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, " S C A F E D V R W P T"},
  };
  for (const KeyCase& c : cases) {
    std::vector<Linedef> lines;
    for (uint8_t argument : c.fourthArguments) lines.push_back(line(13, argument));
    LineCensus census = scannedLines(wadbuilder::linedefsLump(lines));
    EXPECT_EQ(lockedKeyTexts(census), c.keys);
    // A locked door shows only in the keys and adds to none of the four counts.
    EXPECT_EQ(census.exits + census.ends + census.crushers + census.teleporters, 0u);
  }
  // The fourth argument counts only for special 13.
  EXPECT_EQ(lockedKeyTexts(scannedLines(wadbuilder::linedefsLump({line(12, 4), line(14, 4)}))), "");
}

TEST(LineCensusTest, ATrailingPartialRecordCountsOnlyWhatLiesInTheLump) {
  std::string lump = wadbuilder::linedefsLump({line(74), line(13, 3)});
  // Seven bytes of the second record hold its special and none of its key byte.
  EXPECT_EQ(scannedLines(lump.substr(0, 16 + 7)).exits, 1u);
  EXPECT_EQ(lockedKeyTexts(scannedLines(lump.substr(0, 16 + 7))), "");
  // Eleven bytes reach offset 10, the fourth argument, so key 3 counts although the rest of the
  // record is missing.
  EXPECT_EQ(lockedKeyTexts(scannedLines(lump.substr(0, 16 + 11))), " A");
  // Six bytes: the special lies outside the lump.
  EXPECT_EQ(scannedLines(wadbuilder::linedefsLump({line(74), line(74)}).substr(0, 16 + 6)).exits, 1u);
  EXPECT_EQ(scannedLines(wadbuilder::linedefsLump({line(74), line(74)}).substr(0, 16 + 7)).exits, 2u);
}

TEST(LineCensusTest, AKeyByteBeyondTheLumpIsNeverRead) {
  // The lump ends after the special of its second record; the bytes that
  // follow in the file would name key 3.
  std::string file = wadbuilder::linedefsLump({line(0), line(13, 3)});
  // The fixture holds all 32 bytes but the entry claims 23, so the scan must stop at the size in
  // the entry and not where the data ends.
  LumpFixture fixture(file, "LINEDEFS", 16 + 7);
  LineCensus census;
  census.scanLinedefs(fixture.reader, fixture.context.entry);
  EXPECT_EQ(lockedKeyTexts(census), "");
}

TEST(LineCensusTest, CountsLumpsOfMoreLinesThanOneGatheringHolds) {
  // The counts are gathered 65,535 lines at a time; the lines after that
  // must add to them, not overflow into the next count.
  std::vector<Linedef> lines(70000, line(74));
  // Every seventh line from 0 to 69,993 becomes a teleporter, 10,000 in all. The last line,
  // 69,999, is not one of them and becomes a locked door, which leaves 59,999 exits.
  for (size_t i = 0; i < lines.size(); i += 7) lines[i] = line(71);
  lines.back() = line(13, 11);
  LineCensus census = scannedLines(wadbuilder::linedefsLump(lines));
  EXPECT_EQ(census.teleporters, 10000u);
  EXPECT_EQ(census.exits, 59999u);
  EXPECT_EQ(census.ends, 0u);
  EXPECT_EQ(census.crushers, 0u);
  // The door is the last line, past the first 65,535, so its key shows that later gatherings
  // collect keys too.
  EXPECT_EQ(lockedKeyTexts(census), " T");
}

TEST(LineCensusTest, EachScanStartsFromZero) {
  LineCensus census = scannedLines(wadbuilder::linedefsLump({line(74), line(13, 1)}));
  LumpFixture second(wadbuilder::linedefsLump({line(75)}), "LINEDEFS");
  // The same object is scanned into again: the exit and key 1 of the first lump must be gone, not
  // added to.
  census.scanLinedefs(second.reader, second.context.entry);
  EXPECT_EQ(census.exits, 0u);
  EXPECT_EQ(census.ends, 1u);
  EXPECT_EQ(lockedKeyTexts(census), "");
}

TEST(LineCensusTest, MoversAreSectorsWhoseSpecialsLowByteIs201To224) {
  // 457 is 256 + 201, so its low byte is in the range and it counts with 201 and 224. The last,
  // 456, has the low byte 200 and does not.
  std::string lump = wadbuilder::sectorsLump(
      {sector(200), sector(201), sector(224), sector(225), sector(457), sector(0), sector(0x0100 + 200)});
  // A sector record is 26 bytes, so 25 are one short. Their value 0xD0 is 208, a mover's special,
  // so reading the partial record would raise the count to 4.
  LumpFixture fixture(lump + std::string(25, '\xD0'), "SECTORS");  // a partial record is ignored
  LineCensus census;
  // A value left from before, which the scan must replace rather than add to.
  census.movers = 99;
  census.scanSectors(fixture.reader, fixture.context.entry);
  EXPECT_EQ(census.movers, 3u);
}

class ReportLinesTest : public testing::Test {
 protected:
  // Must be declared before report, whose path is made from it: members are initialised in the
  // order of their declaration.
  TempDir folder;
  std::string report = folder.file("REPORT.TXT");
  platform::ReportWriter writer;
};

TEST_F(ReportLinesTest, ExitsDoorsAndMoversLinesAsTheReportLaysThemOut) {
  LineCensus census;
  census.exits = 1;
  census.crushers = 12;
  census.teleporters = 3;
  // The index is the key's own number, from 1: 1 prints as S and 4 as F.
  census.lockedKeys[1] = census.lockedKeys[4] = true;
  census.movers = 2;
  writeLineSection(census, writer, report);
  writeMoversLine(census, writer, report);
  EXPECT_EQ(readFile(report),
            "EXITS :  1       ENDS :   0       CRUSHERS :  12      TELEPORTERS :  3  \r\n"
            "DOORS : S F\r\n"
            "MOVERS :  2     \r\n");
}

TEST_F(ReportLinesTest, EmptyCensusAndCountsTooWideForTheirFields) {
  LineCensus empty;
  writeLineSection(empty, writer, report);
  LineCensus wide;
  // A number too wide for its field loses its last digits so that the columns stay in place: 1234
  // prints as 123, 10000 as 100 and, with six places, 1234567 as 123456.
  wide.exits = 1234;
  wide.ends = 999;
  wide.crushers = 10000;
  wide.teleporters = 1000;
  wide.movers = 1234567;
  writeLineSection(wide, writer, report);
  writeMoversLine(wide, writer, report);
  EXPECT_EQ(readFile(report),
            "EXITS :  0       ENDS :   0       CRUSHERS :  0       TELEPORTERS :  0  \r\n"
            "DOORS :\r\n"
            "EXITS :  123     ENDS :   999     CRUSHERS :  100     TELEPORTERS :  100\r\n"
            "DOORS :\r\n"
            "MOVERS :  123456\r\n");
}

TEST_F(ReportLinesTest, RejectAndMapinfoLines) {
  wad::DirectoryEntry reject;
  reject.size = 4096;
  writeRejectLine(reject, writer, report);
  reject.size = 0;
  writeRejectLine(reject, writer, report);
  // The size has six places, so of eight digits the first six are printed.
  reject.size = 12345678;
  writeRejectLine(reject, writer, report);
  writeMapinfoLine("MYMAPS.WAD", writer, report);
  EXPECT_EQ(readFile(report),
            "REJECT HAS  4096   BYTES \r\n"
            "REJECT HAS  0      BYTES \r\n"
            "REJECT HAS  123456 BYTES \r\n"
            "MAPINFO lump for MYMAPS.WAD\r\n");
}

TEST_F(ReportLinesTest, SectionsFollowWhatTheFileAlreadyHolds) {
  // The earlier text has no line end, which shows that the writer appends directly and adds no
  // separator of its own.
  testing_support::writeFile(report, "earlier");
  writeMapinfoLine("A.WAD", writer, report);
  EXPECT_EQ(readFile(report), "earlierMAPINFO lump for A.WAD\r\n");
}

}  // namespace
}  // namespace census
