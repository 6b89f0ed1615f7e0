// Inputs that are not what they look like, end to end: maps in another
// format among Hexen maps, files that are not WADs, and listings made on
// Linux (LF line ends, blanks in the folder's path).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"

namespace {

using wadbuilder::Linedef;
using wadbuilder::Thing;
using wadbuilder::WadBuilder;

// MAP01 in Doom's format (10-byte things, 14-byte lines, no BEHAVIOR) whose
// bytes would count as exits and crushers if read as Hexen records, then
// MAP02 in Hexen format with one exit.
void writeMixedWad(const std::string& path) {
  WadBuilder()
      .add("MAP01", "")
      .add("THINGS", std::string(50, '\x4A'))
      .add("LINEDEFS", std::string(14 * 8, '\x4B'))
      .add("SIDEDEFS", std::string(30, '\0'))
      .add("VERTEXES", std::string(8, '\0'))
      .add("SECTORS", std::string(26 * 2, '\xC9'))
      .add("REJECT", std::string(3, '\0'))
      .add("MAP02", "")
      .add("THINGS", wadbuilder::thingsLump({Thing{.type = 10030, .flags = 0x07E7}}))
      .add("LINEDEFS", wadbuilder::linedefsLump({Linedef{.special = 74}}))
      .add("BEHAVIOR", "")
      .writeTo(path);
}

const std::string kNotHexen = "MAP01 IN MIXED.WAD IS NOT A HEXEN MAP -- NOT COUNTED";

TEST(MapFormats, AMapInAnotherFormatIsNamedNotCounted) {
  TempDir dir;
  writeMixedWad(dir.file("MIXED.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "n", "mixed.wad", "s", "f", "1", "n"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(" bytes.\nMAP01   \n" + kNotHexen + "\nTHINGS  \nLINEDEFS\nSIDEDEFS\nVERTEXES\nSECTORS \n"
                         "REJECT  \nMAP02   \n"),
            std::string::npos)
      << run.out;
  std::string report = readFile(dir.file("r.txt"));
  // Nothing of MAP01's records; its REJECT line stays; MAP02 is the first map counted.
  EXPECT_TRUE(report.starts_with(kNotHexen + "\r\nREJECT HAS  3      BYTES \r\n\r\n\r\n\r\n\r\n\r\n& MIXED.WAD\r\n MAP02\r\n"))
      << report;
  EXPECT_TRUE(report.ends_with("EXITS :  1       ENDS :   0       CRUSHERS :  0       TELEPORTERS :  0  \r\n"
                               "DOORS :\r\n"))
      << report;
}

TEST(MapFormats, LumpsBeforeAnyMarkerAreCountedAsBefore) {
  TempDir dir;
  WadBuilder()
      .add("LINEDEFS", wadbuilder::linedefsLump({Linedef{.special = 75}}))
      .add("MAPINFO", "map 1\r\n")
      .writeTo(dir.file("LOOSE.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "n", "loose.wad", "s", "f", "1", "n"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("NOT A HEXEN MAP"), std::string::npos) << run.out;
  EXPECT_EQ(readFile(dir.file("r.txt")),
            "EXITS :  0       ENDS :   1       CRUSHERS :  0       TELEPORTERS :  0  \r\nDOORS :\r\n"
            "MAPINFO lump for LOOSE.WAD\r\n");
}

TEST(MapFormats, MapscoutNamesTheMapAtEachPaceAndSkipsItsSections) {
  using screens::kPause;
  struct Case {
    const char* pace;
    std::string start;  // from the contains line's pause through the lines of MAP01
    size_t pauses;      // in the whole walk, the contains line's included
  };
  const std::string e = kPause + "\n";
  const Case cases[] = {
      // Slow: every entry keeps its own pause; the sections bring nothing.
      {"s",
       e + " 12    0   MAP01   \n" + kNotHexen + "\n" + e + " 12    50   THINGS  \n" + e + " 62    112   LINEDEFS\n" + e +
           " 174    30   SIDEDEFS\n" + e + " 204    8   VERTEXES\n" + e + " 212    52   SECTORS \n" + e +
           " 264    3   REJECT  \n" + e,
       1 + 7 + 4},
      {"m",
       e + " 12    0   MAP01   \n" + kNotHexen + "\n" + " 12    50   THINGS  \n" + " 62    112   LINEDEFS\n" +
           " 174    30   SIDEDEFS\n" + " 204    8   VERTEXES\n" + " 212    52   SECTORS \n" + " 264    3   REJECT  \n" + e,
       1 + 1 + 2},
      {"f", e + kNotHexen + "\nREJECT HAS  3  BYTES.\n" + e, 1 + 1 + 2},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeMixedWad(dir.file("MIXED.WAD"));
    std::vector<std::string> answers = {"mixed.wad", "s", "f", "1", c.pace};
    answers.insert(answers.end(), c.pauses, "");
    answers.push_back("n");
    std::string input;
    for (const std::string& answer : answers) input += answer + "\n";
    RunResult run = runProgram(MAPSCOUT_PATH, dir.path(), input);
    EXPECT_EQ(run.status, 0) << c.pace;
    std::string contains = "MIXED.WAD contains 479 bytes.\n";
    size_t at = run.out.find(contains);
    ASSERT_NE(at, std::string::npos) << c.pace << run.out;
    EXPECT_EQ(run.out.substr(at + contains.size(), c.start.size()), c.start) << c.pace;
    EXPECT_TRUE(run.out.ends_with(screens::kViewAnotherFile + "n\n")) << c.pace << run.out;
  }
}

TEST(MapFormats, AFileWithoutAWadMarkIsDamaged) {
  TempDir dir;
  WadBuilder().add("MAP01", "").writeTo(dir.file("X.WAD"));
  std::string bytes = readFile(dir.file("X.WAD"));
  bytes.replace(0, 4, "ZWAD");
  testing_support::writeFile(dir.file("X.WAD"), bytes);
  RunResult census = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "n", "x.wad", "s", "f", "1", "", "QUIT"}));
  EXPECT_EQ(census.status, 0);
  EXPECT_NE(census.out.find("X.WAD contains 28 bytes.\nDAMAGED FILE -- NOT A WAD (NO IWAD OR PWAD MARK)\n\a"
                            "PRESS <enter> TO REDO FROM THE BEGINNING? \n"),
            std::string::npos)
      << census.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("r.txt")));

  // MAPSCOUT pauses after the contains line first.
  RunResult scout = runProgram(MAPSCOUT_PATH, dir.path(), lines({"x.wad", "s", "f", "1", "f", "", "", "QUIT"}));
  EXPECT_EQ(scout.status, 0);
  EXPECT_NE(scout.out.find("X.WAD contains 28 bytes.\n" + screens::kPause +
                           "\nDAMAGED FILE -- NOT A WAD (NO IWAD OR PWAD MARK)\n"),
            std::string::npos)
      << scout.out;
}

// One listing of WADs that lie in a folder whose name holds a blank, in the
// forms that DOS and Linux tools write it.
TEST(MapFormats, ListingFormsFindEveryWad) {
  struct Case {
    std::string what;
    std::string listing;  // FOLDER stands for the folder's absolute path
  };
  const Case cases[] = {
      {"DOS line ends", " Directory of FOLDER\r\n\r\nA.WAD          B.WAD\r\nC.WAD\r\n"},
      {"LF only", " Directory of FOLDER\n\nA.WAD          B.WAD\nC.WAD\n"},
      {"LF only, tabs", " Directory of FOLDER\nA.WAD\tB.WAD\tC.WAD\n"},
      {"blanks after the path", " Directory of FOLDER  \r\nA.WAD B.WAD C.WAD\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "My Wads");
    // Names on the disk in lower case: found in any case.
    for (const char* name : {"a.wad", "b.wad", "c.wad"}) {
      WadBuilder().add("MAP01", "").add("REJECT", std::string(4, '\0')).add("BEHAVIOR", "").writeTo(
          dir.file(std::string("My Wads/") + name));
    }
    std::string listing = c.listing;
    listing.replace(listing.find("FOLDER"), 6, dir.file("My Wads"));
    testing_support::writeFile(dir.file("LIST.DIR"), listing);
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "y", "LIST.DIR", "s", "f", "1", "n"}));
    EXPECT_EQ(run.status, 0) << c.what << run.err;
    for (const char* name : {"A.WAD", "B.WAD", "C.WAD"}) {
      EXPECT_NE(run.out.find(std::string(name) + " contains 64 bytes."), std::string::npos) << c.what << run.out;
    }
    EXPECT_EQ(run.out.find("MISSING"), std::string::npos) << c.what << run.out;
    EXPECT_EQ(readFile(dir.file("r.txt")),
              "REJECT HAS  4      BYTES \r\nREJECT HAS  4      BYTES \r\nREJECT HAS  4      BYTES \r\n")
        << c.what;
  }
}

}  // namespace
