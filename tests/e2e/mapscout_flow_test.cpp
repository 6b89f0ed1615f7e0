// MAPSCOUT end to end: each pace over one map, the map pages of several skill
// groups, the option dialogue's refusals, QUIT where it ends the program and
// where it does not, SAME and a missing WAD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/map_records.h"
#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"

namespace {

using namespace screens;
using namespace testing_support;
using wadbuilder::WadBuilder;

// MAP01 with its THINGS (a player 1 start, an ETT, a QFL, the F key), LINEDEFS
// (an exit, a door locked with key 4), SECTORS (one mover), REJECT, an empty
// BEHAVIOR and then a MAPINFO: 270 bytes.
void writeOneMapWad(const std::string& path) {
  WadBuilder()
      .add("MAP01", "")
      .add("THINGS", wadbuilder::thingsLump({thing(1), thing(10030), thing(82), thing(8033)}))
      .add("LINEDEFS", wadbuilder::linedefsLump({line(74), line(13, 4)}))
      .add("SECTORS", wadbuilder::sectorsLump({sector(201)}))
      .add("REJECT", std::string(1, '\0'))
      .add("BEHAVIOR", "")
      .add("MAPINFO", "map 1\r\n")
      .writeTo(path);
}

// The map page of ONE.WAD for a single-player fighter at skill 1.
const std::string kOneMapPage =
    "\f"
    "& ONE.WAD\n"
    "MAP01\n"
    "SKILL:  SQUIRE and KNIGHT\n"
    "COOP STARTS: 1:  1  2:  0  3:  0  4:  0  DEATHMATCH STARTS  0 \n" +
    kPageMonsters + " 1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n" +
    kPageAmmo + kZeroWideRow + kPageOther +
    " 0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n" + kPageItems + kZeroItemRow +
    "KEYS : F\n"
    "HEALTH IN %  25       ARMOR #  0 \n";

const std::string kLineLines =
    "EXITS :  1       ENDS :  0       CRUSHERS :  0       TELEPORTERS :  0 \n"
    "DOORS : F\n";
const std::string kMoversLine = "MOVERS :  1 \n";

// The walk of ONE.WAD with its entries listed, from the contains line on.
// Slow waits after every entry, medium after every section and at REJECT and
// MAPINFO: they differ only at the map marker.
std::string listedWalk(bool slow) {
  return "ONE.WAD contains 270 bytes.\n" + kPause + "\n" +
         " 12    0   MAP01   \n" + (slow ? kPause + "\n" : "") +
         " 12    80   THINGS  \n" + kOneMapPage + kPause + "\n" +
         " 92    32   LINEDEFS\n" + kLineLines + kPause + "\n" +
         " 124    26   SECTORS \n" + kMoversLine + kPause + "\n" +
         " 150    1   REJECT  \n" + kPause + "\n" +
         " 151    0   BEHAVIOR\n" + (slow ? kPause + "\n" : "") +
         " 151    7   MAPINFO \n" + kPause + "\n";
}

size_t pauseCount(const std::string& screen) {
  size_t count = 0;
  for (size_t at = screen.find(kPause); at != std::string::npos; at = screen.find(kPause, at + 1)) ++count;
  return count;
}

TEST(MapscoutFlow, EachPaceListsAndWaitsWhereItShould) {
  struct Case {
    const char* pace;
    std::string walk;  // from the contains line to the end of the walk
    size_t pauses;     // the contains line's included
  };
  const Case cases[] = {
      // Slow: every entry listed and followed by exactly one pause.
      {"s", listedWalk(true), 8},
      // Medium: listed, a pause after each section and at REJECT and MAPINFO.
      {"m", listedWalk(false), 6},
      // Fast: nothing listed; REJECT and MAPINFO show their own lines.
      {"f",
       "ONE.WAD contains 270 bytes.\n" + kPause + "\n" +
           kOneMapPage + kPause + "\n" +
           kLineLines + kPause + "\n" +
           kMoversLine + kPause + "\n" +
           "REJECT HAS  1  BYTES.\n" + kPause + "\n" +
           "MAPINFO lump\n" + kPause + "\n",
       6},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeOneMapWad(dir.file("ONE.WAD"));
    std::vector<std::string> answers = {"one.wad", "s", "f", "1", c.pace};
    answers.insert(answers.end(), c.pauses, "");
    answers.push_back("n");
    RunResult run = runProgram(MAPSCOUT_PATH, dir.path(), lines(answers));
    EXPECT_EQ(run.status, 0) << c.pace;
    EXPECT_EQ(run.err, "") << c.pace;
    EXPECT_EQ(run.out, singleFighterOpening(kScoutFirstBanner, "one.wad", "1", c.pace) + "\f" + c.walk + kViewAnotherFile +
                           "n\n")
        << c.pace;
    EXPECT_EQ(pauseCount(run.out), c.pauses) << c.pace;
  }
}

// MAP12 and its THINGS only, with one thing per skill group for a cooperative
// fighter or mage (an ETT in group 1, a QFL in group 2, the S key in group 3)
// and an MSA in all three, then an empty BEHAVIOR: 140 bytes.
void writePagesWad(const std::string& path) {
  WadBuilder()
      .add("MAP12", "")
      .add("THINGS", wadbuilder::thingsLump(
                         {thing(10030, 0x02A1), thing(82, 0x0282), thing(8030, 0x02A4), thing(8005, 0x02A0)}))
      .add("BEHAVIOR", "")
      .writeTo(path);
}

std::string pagesWadPage(const std::string& skill, const std::string& monsters, const std::string& other,
                         const std::string& keys, const std::string& totals) {
  return "\f"
         "% # PAGES.WAD\n"
         "MAP12\n" +
         skill + kNoStarts + kPageMonsters + monsters + kPageAmmo + kZeroWideRow + kPageOther + other +
         kPageItems + kZeroItemRow + keys + totals;
}

const std::string kGroup1Page =
    pagesWadPage("SKILL:  SQUIRE and KNIGHT, APPRENTICE and ENCHANTER\n",
                 " 1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n",
                 " 0   0   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n", "KEYS :\n",
                 "HEALTH IN %  0       ARMOR #  1 \n");
const std::string kGroup2Page =
    pagesWadPage("SKILL:  WARRIOR, SORCERER\n", kZeroWideRow,
                 " 0   1   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n", "KEYS :\n",
                 "HEALTH IN %  25       ARMOR #  1 \n");
const std::string kGroup3Page =
    pagesWadPage("SKILL:  BERSERKER and TITAN, WARLOCK and ARCHIMAGE\n", kZeroWideRow,
                 " 0   0   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n", "KEYS : S\n",
                 "HEALTH IN %  0       ARMOR #  1 \n");

TEST(MapscoutFlow, MapPagesPauseOnlyBetweenPages) {
  struct Case {
    const char* name;
    std::string skill;
    std::vector<std::string> pauseAnswers;  // from the contains line on
    std::string walk;
  };
  const Case cases[] = {
      // The last page is followed by the section pause of the fast pace only.
      {"skill 7", "7", {"", "", "", ""},
       kPause + "\n" + kGroup1Page + kPause + "\n" + kGroup2Page + kPause + "\n" + kGroup3Page + kPause + "\n" +
           kViewAnotherFile + "n\n"},
      {"skill 6", "6", {"", "", ""},
       kPause + "\n" + kGroup1Page + kPause + "\n" + kGroup3Page + kPause + "\n" + kViewAnotherFile + "n\n"},
      // "QUIT" at the pause between two pages ends the program there.
      {"quit between pages", "7", {"", "quit"}, kPause + "\n" + kGroup1Page + kPause + "quit\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writePagesWad(dir.file("PAGES.WAD"));
    std::vector<std::string> answers = {"pages.wad", "c", "fm", "m", c.skill, "f"};
    answers.insert(answers.end(), c.pauseAnswers.begin(), c.pauseAnswers.end());
    answers.push_back("n");
    RunResult run = runProgram(MAPSCOUT_PATH, dir.path(), lines(answers));
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out, kScoutFirstBanner + kScoutWadPrompt + "pages.wad\n\n" + kModePrompt + "c\n\n" + kClassList +
                           kClassPrompt + "fm\n\n" + kOwnClassPrompt + "m\n\n" +
                           kSkillMenuTitle +
                           " 1) SQUIRE and KNIGHT\n"
                           " 1) APPRENTICE and ENCHANTER\n"
                           " 2) WARRIOR\n"
                           " 2) SORCERER\n"
                           " 3) BERSERKER and TITAN\n"
                           " 3) WARLOCK and ARCHIMAGE\n" +
                           kCombinations + kSkillPrompt + c.skill + "\n\n" + kPacePrompt + "f\n" +
                           "\fPAGES.WAD contains 140 bytes.\n" + c.walk)
        << c.name;
  }
}

TEST(MapscoutFlow, RefusedAnswersAskTheSameQuestionAgain) {
  TempDir dir;
  RunResult run = runProgram(MAPSCOUT_PATH, dir.path(),
                             lines({"one.wad", "x", "s", "fc", "f", "8", "1", "slow", "QUIT"}));
  EXPECT_EQ(run.status, 0);
  // A multi-class answer in single mode brings back the class list, not the
  // mode question; no refusal is preceded by an empty line.
  EXPECT_EQ(run.out, kScoutFirstBanner + kScoutWadPrompt + "one.wad\n\n" + kModePrompt + "x\n\a" + kModePrompt + "s\n\n" +
                         kClassList + kClassPrompt + "fc\n\a" + kClassList + kClassPrompt + "f\n\n" + kFighterMenu +
                         kSkillPrompt + "8\nTHAT IS NOT 1 to 7\n\a" + kFighterMenu + kSkillPrompt + "1\n\n" +
                         kPacePrompt + "slow\n\a" + kPacePrompt + "QUIT\n");
}

// A WAD whose only lump is MAPINFO: 35 bytes.
void writeTinyWad(const std::string& path) { WadBuilder().add("MAPINFO", "map 1\r\n").writeTo(path); }

// The fast walk of TINY.WAD after its opening, up to the another-file answer.
std::string tinyFastWalk(const std::string& containsAnswer) {
  return "\fTINY.WAD contains 35 bytes.\n" + kPause + containsAnswer + "\nMAPINFO lump\n" + kPause + "\n";
}

TEST(MapscoutFlow, QuitAfterTheContainsLineOrAMissingWadGoesOn) {
  TempDir dir;
  writeTinyWad(dir.file("TINY.WAD"));
  RunResult run = runProgram(MAPSCOUT_PATH, dir.path(),
                             lines({"gone.wad", "s", "f", "1", "f", "QUIT", "tiny.wad", "s", "f", "1", "f", "QUIT",
                                    "", "n"}));
  EXPECT_EQ(run.status, 0);
  // The banner of the next pass shows the missing name.
  EXPECT_EQ(run.out, singleFighterOpening(kScoutFirstBanner, "gone.wad", "1", "f") + "\f" + kScoutMissing + "QUIT\n" +
                         singleFighterOpening("\f" + kScoutBanner + "gone.wad\n\n", "tiny.wad", "1", "f") +
                         tinyFastWalk("QUIT") + kViewAnotherFile + "n\n");
}

TEST(MapscoutFlow, SameStandsForTheLastWadThatWasWalked) {
  TempDir dir;
  writeTinyWad(dir.file("TINY.WAD"));
  RunResult run = runProgram(MAPSCOUT_PATH, dir.path(),
                             lines({"SAME", "tiny.wad", "s", "f", "1", "f", "", "", "y",  // first pass
                                    "nothere.wad", "s", "f", "1", "f", "",                // missing
                                    "same", "s", "f", "1", "f", "", "", "n"}));           // TINY.WAD again
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            // No earlier WAD: "SAME" is refused by the .WAD check.
            kScoutFirstBanner + kScoutWadPrompt + "SAME\nA WAD (.WAD) FILE\n\a" + kScoutBanner + "\n\n" +
                singleFighterOpening("", "tiny.wad", "1", "f") + tinyFastWalk("") + kViewAnotherFile + "y\n" +
                singleFighterOpening("\f" + kScoutBanner + "tiny.wad\n\n", "nothere.wad", "1", "f") + "\f" + kScoutMissing +
                "\n" +
                // The missing name shows in the banner, but "SAME" takes the walked one.
                singleFighterOpening("\f" + kScoutBanner + "nothere.wad\n\n", "same", "1", "f") + tinyFastWalk("") +
                kViewAnotherFile + "n\n");
}

}  // namespace
