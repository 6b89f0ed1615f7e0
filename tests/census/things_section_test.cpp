/*
 * Checks the text that ThingsSection::write puts in the report file and on the console for one
 * map's counts. A fixture holds the counts, the options, the WAD context, the report writer and a
 * scripted console; a test fills these, runs the section and compares the file's bytes and the
 * console's transcript with literal text. Running a section also changes what it is given: it
 * clears firstMap and empties the counts. Tests that loop over cases therefore put the context,
 * the report and the transcript back before each one.
 */
#include "census/things_section.h"

#include <gtest/gtest.h>

#include "census/census_screen.h"
#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tests/support/scripted_console.h"
#include "console/dialogue.h"
#include "wad/wad_context.h"

namespace census {
namespace {

using namespace screens;
using testing_support::readFile;

class ThingsSectionTest : public testing::Test {
 protected:
  // The marker starts with map number 1 and nothing else set, so the label is MAP01 unless a test
  // changes it. firstMap is not touched here and starts out true, which is why the first test gets
  // the extra line ends without asking for them.
  ThingsSectionTest() : dialogue(console) {
    context.displayName = "MYMAPS.WAD";
    context.marker.mapNumber = 1;
  }

  // Groups are numbered from 1 while counts is indexed from 0, so group 3 is row 2. The type must
  // have a slot in the catalogue, as the result of slotOf is used unchecked. A second call for the
  // same group and type replaces the count.
  void set(int group, uint16_t type, uint32_t count) {
    census.counts[static_cast<size_t>(group - 1)][static_cast<size_t>(ThingCatalogue::slotOf(type)->index)] = count;
  }

  // Class choices 0 to 2 are one class, 3 to 5 are pairs and 6 is all three; skill choices 1 to 3
  // are one group and 6 is groups 1 and 3. So options(1, 3, 1, 1) is cooperative play with a pair
  // of classes, own class 1 and group 1.
  void options(int playerMode, int classChoice, int myClass, int16_t skillChoice) {
    chosen.playerMode = playerMode;
    chosen.classChoice = classChoice;
    chosen.myClass = myClass;
    chosen.skillChoice = skillChoice;
  }

  // Works on the fixture's own objects, so a second call adds to the same report and finds the
  // context and the counts as the first one left them.
  void write() { ThingsSection::write(dialogue, context, chosen, census, writer, report); }

  // The lines of the file, CR LF taken off, for checks of single lines.
  std::vector<std::string> fileLines() {
    std::vector<std::string> lines;
    std::string bytes = readFile(report);
    // Each pass takes the text up to the next CR LF and steps two bytes past it: "A", CR LF, CR LF
    // gives "A" from 0 and an empty line from 3, and ends at 5. The report has to end in CR LF for
    // the last step to land on its size.
    for (size_t at = 0; at < bytes.size();) {
      size_t end = bytes.find("\r\n", at);
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  testing_support::TempDir folder;
  // Members are built in the order of their declaration: folder has to stand above report, whose
  // path it supplies, and console above dialogue, which is constructed with it.
  std::string report = folder.file("REPORT.TXT");
  platform::ReportWriter writer;
  testing_support::ScriptedConsole console;
  console::Dialogue dialogue;
  wad::WadContext context;
  ExaminationOptions chosen;
  ThingCensus census;
};

TEST_F(ThingsSectionTest, CooperativeMapInTheFileAndOnTheConsole) {
  options(1, 3, 1, 1);
  for (uint16_t start : {1, 2, 3, 4}) set(1, start, 1);
  set(1, 10030, 12);
  set(1, 10060, 3);
  set(1, 81, 2);
  set(1, 8005, 1);
  set(1, 9002, 1);
  set(1, 8030, 1);
  set(2, 10030, 5);  // not chosen, yet emptied
  write();

  EXPECT_EQ(readFile(report),
            "\r\n\r\n\r\n"  // the first map of the WAD
            "\r\n"
            "\r\n" +
                kWorkedExampleFileBlock);
  // The extra line ends of a first map go to the file alone: the console has two here, the same as
  // in the tests that clear firstMap.
  EXPECT_EQ(console.transcript,
            "\n"
            "\n" +
                kWorkedExampleScreenBlock);
  EXPECT_FALSE(context.firstMap);
  EXPECT_EQ(census.counts, ThingCensus().counts);
}

TEST_F(ThingsSectionTest, WideCountsLaterMapAndEpisodeLabel) {
  options(0, 2, 2, 2);
  context.firstMap = false;
  context.marker = {2, 3, 12};
  set(2, 1, 1234);
  set(2, 11, 7);
  set(2, 10030, 1000);
  set(2, 10060, 12345);
  set(2, 31, 999);
  set(2, 32, 12470);  // MYU: a health total of seven digits
  set(2, 8008, 3);    // AMU: 5 each for the mage
  set(2, 9002, 100);
  set(2, 9003, 99);
  set(2, 9021, 123);
  set(2, 8104, 100);  // XMR is four wide: no pluses below 1000
  write();

  // In the file a count too wide for its column turns into pluses: 999 fits three places and 1000
  // becomes +++, while in ITEMS 99 fits two and 100 becomes ++. The start and health fields are
  // cut at the end instead, so 1234 reads 123 and the seven-digit total shows six digits.
  EXPECT_EQ(readFile(report),
            "\r\n"
            "\r\n"
            "# MYMAPS.WAD\r\n"
            " E2M3 MAP12\r\n"
            "SKILL: SORCERER\r\n"
            "COOP STARTS:  1:  123 2:  0   3:  0   4:  0   DEATHMATCH STARTS:  7  \r\n"
            "MONSTERS\r\n" +
            kMonsterHeading + " \r\n" +
            " +++ +++ 999 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  \r\n"
            "AMMO\r\n" +
            kAmmoHeading + " \r\n" +
            " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  \r\n"
            "OTHER\r\n" +
            kOtherHeading + " \r\n" +
            " 0   0   +++ 0   0   0   0   3   0   0   0   0   0   0   0   0   0   0   0  \r\n"
            "ITEMS\r\n" +
            kItemHeading + "\r\n" +
            " ++ 99 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  ++ 100\r\n"
            "KEYS :\r\n"
            "HEALTH IN % =  123453    ARMOR #  15    \r\n");
  // The console has no pluses. A column four wide keeps the last four digits, so 12345 reads 2345
  // and 12470 reads 2470, and neighbours may touch, as in 10002345. Each map label has its own
  // line, and the totals line is missing.
  EXPECT_EQ(console.transcript,
            "\n"
            "\n"
            "# MYMAPS.WAD\n"
            "E2M3\n"
            "MAP12\n"
            "SKILL:  SORCERER\n"
            "STARTS\n"
            " COOP STARTS: 1:  1234  2:  0  3:  0  4:  0  DEATHMATCH STARTS :  7 \n"
            "MONSTERS\n" +
            kMonsterHeading + "\n" +
            "10002345 999 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
            "AMMO\n" +
            kAmmoHeading + "\n" +
            " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
            "OTHER\n" +
            kOtherHeading + "\n" +
            " 0   0  2470 0   0   0   0   3   0   0   0   0   0   0   0   0   0   0   0\n"
            "ITEMS\n" +
            kItemHeading + "\n" +
            "100 99 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 123 100\n"
            "KEYS:\n");
  EXPECT_FALSE(context.firstMap);
}

TEST_F(ThingsSectionTest, CountsOfAThousandAndMoreInTheConsoleColumns) {
  set(1, 9002, 1000);   // three wide: the last three digits
  set(1, 8104, 54321);  // XMR, four wide
  set(1, 8003, 10000);  // KOM, the last column of AMMO
  // A console of its own keeps the transcript down to the two lines asked for here.
  testing_support::ScriptedConsole items;
  console::Dialogue screen(items);
  showCountLine(screen, census, 1, CatalogueRow::items);
  showCountLine(screen, census, 1, CatalogueRow::ammo);
  EXPECT_EQ(items.transcript,
            "000 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 4321\n"
            " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  0000\n");
}

TEST_F(ThingsSectionTest, SkillChoiceSixShowsGroupsOneAndThreeAndEmptiesTwo) {
  options(2, 0, 0, 6);
  context.marker = {};
  set(1, 10030, 1);
  set(2, 10030, 2);
  set(3, 10030, 3);
  write();
  // A block is a line end, heading, label, skill and starts (5), three lines for each of the four
  // rows (12), keys and totals (2): 19. The monster counts are 7 lines into a block, so at 4 + 7 =
  // 11 and 4 + 19 + 7 = 30.
  std::vector<std::string> lines = fileLines();
  // Lines 0 to 3: the first map's line ends; then two blocks of 19 lines.
  ASSERT_EQ(lines.size(), 4u + 2 * 19);
  EXPECT_EQ(lines[4], "");  // each block's own leading line end
  EXPECT_EQ(lines[5], "* & MYMAPS.WAD");
  EXPECT_EQ(lines[6], "");  // no marker met yet: an empty label line
  EXPECT_EQ(lines[7], "SKILL: SQUIRE and KNIGHT");
  EXPECT_EQ(lines[11].substr(0, 4), " 1  ");
  EXPECT_EQ(lines[23], "");
  EXPECT_EQ(lines[24], "* & MYMAPS.WAD");
  EXPECT_EQ(lines[26], "SKILL: BERSERKER and TITAN");
  EXPECT_EQ(lines[30].substr(0, 4), " 3  ");
  // On the console the second block follows the first at once, without a label line.
  EXPECT_NE(console.transcript.find("KEYS:\n* & MYMAPS.WAD\nSKILL:  BERSERKER and TITAN\n"), std::string::npos)
      << console.transcript;
  // WARRIOR is group 2's skill name for this class choice, so its absence shows that the middle
  // group was left out.
  EXPECT_EQ(console.transcript.find("WARRIOR"), std::string::npos);
  const CatalogueSlot& ettin = *ThingCatalogue::slotOf(10030);
  EXPECT_EQ(census.count(2, ettin), 0u);
}

TEST_F(ThingsSectionTest, SkillLinesOfEachClassChoice) {
  struct SkillCase {
    int classChoice;
    int16_t skillChoice;
    std::string fileLine;
    std::string consoleLines;
  };
  const SkillCase cases[] = {
      {0, 1, "SKILL: SQUIRE and KNIGHT", "SKILL:  SQUIRE and KNIGHT\n"},
      {1, 2, "SKILL: PRIEST", "SKILL:  PRIEST\n"},
      {2, 3, "SKILL: WARLOCK and ARCHIMAGE", "SKILL:  WARLOCK and ARCHIMAGE\n"},
      {3, 2, "SKILL: WARRIOR, PRIEST", "SKILL:  WARRIOR\nSKILL:  PRIEST\n"},
      {4, 1, "SKILL: ALTAR BOY and ACOLYTE, APPRENTICE and ENCHANTER",
       "SKILL:  ALTAR BOY and ACOLYTE\nSKILL:  APPRENTICE and ENCHANTER\n"},
      {5, 2, "SKILL: WARRIOR, SORCERER", "SKILL:  WARRIOR\nSKILL:  SORCERER\n"},
      {6, 3, "SKILL: BERSERKER and TITAN, CARDINAL PUF and POPE, WARLOCK and ARCHIMAGE",
       "SKILL:  BERSERKER and TITAN\nSKILL:  CARDINAL PUF and POPE\nSKILL:  WARLOCK and ARCHIMAGE\n"},
  };
  for (const SkillCase& c : cases) {
    options(1, c.classChoice, 0, c.skillChoice);
    // A new file for each case: the choice of text file starts again.
    writer.release();
    std::filesystem::remove(report);
    console.transcript.clear();
    // Needed for the first case, where firstMap is still true: three more line ends would push the
    // skill line from index 4 to 7.
    context.firstMap = false;
    write();
    std::vector<std::string> lines = fileLines();
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[4], c.fileLine);
    // The label before and STARTS after pin both ends, so a missing or surplus skill line fails
    // the search.
    EXPECT_NE(console.transcript.find("MAP01\n" + c.consoleLines + "STARTS\n"), std::string::npos)
        << console.transcript;
  }
}

TEST_F(ThingsSectionTest, MarkersOfModeAndOwnClass) {
  struct MarkerCase {
    int playerMode, myClass;
    std::string heading;
  };
  // The mode comes first: nothing for 0, % for 1, * for 2. The own class follows: & for 0, $ for
  // 1, # for 2.
  const MarkerCase cases[] = {{0, 2, "# MYMAPS.WAD"}, {0, 0, "& MYMAPS.WAD"}, {1, 2, "% # MYMAPS.WAD"},
                              {2, 1, "* $ MYMAPS.WAD"}};
  for (const MarkerCase& c : cases) {
    options(c.playerMode, 6, c.myClass, 1);
    // A new file for each case: the choice of text file starts again.
    writer.release();
    std::filesystem::remove(report);
    console.transcript.clear();
    context.firstMap = false;
    write();
    EXPECT_EQ(fileLines()[2], c.heading);
    // The 3 added to the heading's length are the two line ends before it and the one after.
    EXPECT_EQ(console.transcript.substr(0, c.heading.size() + 3), "\n\n" + c.heading + "\n");
  }
}

TEST_F(ThingsSectionTest, MapLabels) {
  struct LabelCase {
    wad::MapMarker marker;
    std::string fileLine;
    std::string consoleLines;
  };
  // A zero leaves its label out. With neither label the file still gets an empty line, but the
  // console gets none.
  const LabelCase cases[] = {
      {{0, 0, 7}, " MAP07", "MAP07\n"},
      {{0, 0, 12}, " MAP12", "MAP12\n"},
      {{2, 5, 0}, " E2M5", "E2M5\n"},
      {{1, 2, 3}, " E1M2 MAP03", "E1M2\nMAP03\n"},
      {{0, 0, 0}, "", ""},
  };
  options(0, 0, 0, 1);
  for (const LabelCase& c : cases) {
    context.marker = c.marker;
    // A new file for each case: the choice of text file starts again.
    writer.release();
    std::filesystem::remove(report);
    console.transcript.clear();
    context.firstMap = false;
    write();
    EXPECT_EQ(fileLines()[3], c.fileLine);
    const std::string shown = "\n\n& MYMAPS.WAD\n" + c.consoleLines + "SKILL:  SQUIRE";
    EXPECT_EQ(console.transcript.substr(0, shown.size()), shown);
  }
}

TEST_F(ThingsSectionTest, OnlyTheFirstMapOfAWadGetsTheExtraLineEnds) {
  options(0, 0, 0, 1);
  write();
  write();
  std::string bytes = readFile(report);
  const std::string block = "\r\n& MYMAPS.WAD\r\n";
  size_t first = bytes.find(block);
  size_t second = bytes.find(block, first + 1);
  ASSERT_NE(second, std::string::npos);
  // Eight bytes are four line ends; the block's own makes five before a first map's heading. The
  // check below takes the 19 bytes ahead of the second block: 15 characters of the totals line and
  // two line ends.
  EXPECT_EQ(first, 8u);  // paragraph end, line end, line end
  // The second section: its one line end after the first's totals line.
  EXPECT_EQ(bytes.substr(second - 19, 19), "ARMOR #  0     \r\n\r\n");
  EXPECT_FALSE(context.firstMap);
}

}  // namespace
}  // namespace census
