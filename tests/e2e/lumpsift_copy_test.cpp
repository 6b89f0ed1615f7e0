// What LUMPSIFT puts into the text file for the MAPINFO lumps of one typed
// WAD: the whole screen transcript and the text file compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"

namespace {

using namespace std::string_literals;
using namespace screens;
using namespace testing_support;
using wadbuilder::Lump;
using wadbuilder::WadBuilder;

// One pass: text file mi.txt, the typed WAD, no other file.
RunResult exportOnce(const TempDir& dir, const std::string& wad) {
  return runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "n", wad, "n"}));
}

TEST(LumpsiftCopy, TwoMapInfoLumpsAreCopiedInDirectoryOrder) {
  TempDir dir;
  WadBuilder()
      .add("MAPINFO", "map 1 \"HALL\"\r\nsky1 SKY2 0\r\n")
      .add("MAP01", "")
      .add("MAPINFO2", "map 2 \"GATE\"\r\n")
      .writeTo(dir.file("TWO.WAD"));
  RunResult run = exportOnce(dir, "two.wad");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // 12 header + 27 + 0 + 14 lump bytes + 3 entries of 16.
  EXPECT_EQ(run.out, typedWadOpening("mi.txt", "two.wad") +
                         "TWO.WAD contains 101 bytes.\n"
                         "MAPINFO \n"
                         "MAP01   \n"
                         "MAPINFO2\n" +
                         kAnotherFile + "n\n");
  EXPECT_EQ(readFile(dir.file("mi.txt")),
            "TWO.WAD\r\n"
            "\r\n"
            "\r\n"
            "map 1 \"HALL\"\r\n"
            "sky1 SKY2 0\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "TWO.WAD\r\n"
            "\r\n"
            "\r\n"
            "map 2 \"GATE\"\r\n"
            "\r\n"
            "\r\n"
            "\r\n"
            "\r\n");
}

// Every WAD holds the MAPINFO lump and then a lump AFTER of "ZZZZ", whose
// bytes follow the MAPINFO bytes in the file and must not reach the copy.
TEST(LumpsiftCopy, CopyHoldsExactlyTheLumpsBytes) {
  struct Case {
    const char* what;
    std::string lump;
    std::string containsLine;
    std::string textFile;
  };
  const Case cases[] = {
      {"size 0", "", "X.WAD contains 48 bytes.\n", mapInfoCopy("X.WAD", "")},
      {"NUL bytes and lines ending in LF alone", "map 1 \"A\"\n\0\0sky1 SKY1\n\0"s, "X.WAD contains 71 bytes.\n",
       mapInfoCopy("X.WAD", "map 1 \"A\"\n\0\0sky1 SKY1\n\0"s)},
      {"no line end at the end", "map 1", "X.WAD contains 53 bytes.\n", mapInfoCopy("X.WAD", "map 1")},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WadBuilder().add("MAPINFO", c.lump).add("AFTER", "ZZZZ").writeTo(dir.file("x.wad"));
    RunResult run = exportOnce(dir, "x.wad");
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.out, typedWadOpening("mi.txt", "x.wad") + c.containsLine +
                           "MAPINFO \n"
                           "AFTER   \n" +
                           kAnotherFile + "n\n")
        << c.what;
    EXPECT_EQ(readFile(dir.file("mi.txt")), c.textFile) << c.what;
  }
}

TEST(LumpsiftCopy, WadWithoutMapInfoLeavesTheTextFileAbsent) {
  TempDir dir;
  // Name tests are case-sensitive and need all seven letters.
  WadBuilder().add("MAP01", "").add("mapinfo", "map 1\n").add("MAPINF", "").writeTo(dir.file("NONE.WAD"));
  RunResult run = exportOnce(dir, "none.wad");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, typedWadOpening("mi.txt", "none.wad") +
                         "NONE.WAD contains 66 bytes.\n"
                         "MAP01   \n"
                         "mapinfo \n"
                         "MAPINF  \n" +
                         kAnotherFile + "n\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("mi.txt")));
}

TEST(LumpsiftCopy, LowerCaseNameWithAFolderIsHeadedByItsUpperCaseBaseName) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("wads"));
  WadBuilder().add("MAPINFO", "map 1\r\n").writeTo(dir.file("wads/mymap.wad"));
  RunResult run = exportOnce(dir, "wads\\mymap.wad");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, typedWadOpening("mi.txt", "wads\\mymap.wad") +
                         "MYMAP.WAD contains 35 bytes.\n"
                         "MAPINFO \n" +
                         kAnotherFile + "n\n");
  EXPECT_EQ(readFile(dir.file("mi.txt")), mapInfoCopy("MYMAP.WAD", "map 1\r\n"));
}

// The file of these WADs is 35 bytes: header, "map 1\r\n" at offset 12, one
// entry at 19 (offset 12 or 5000, size 1000, name MAPINFO).
TEST(LumpsiftCopy, LumpReachingPastTheEndIsCopiedAsFarAsTheFileGoes) {
  struct Case {
    const char* what;
    uint32_t offset;
    std::string textFile;
  };
  const Case cases[] = {
      {"starts inside the file", 12, mapInfoCopy("PAST.WAD", "map 1\r\n\x0C\0\0\0\xE8\x03\0\0MAPINFO\0"s)},
      {"starts past the end", 5000, mapInfoCopy("PAST.WAD", "")},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Lump lump;
    lump.name = "MAPINFO";
    lump.bytes = "map 1\r\n";
    lump.overrideEntry = true;
    lump.entryOffset = c.offset;
    lump.entrySize = 1000;
    WadBuilder().addEntry(lump).writeTo(dir.file("PAST.WAD"));
    RunResult run = exportOnce(dir, "past.wad");
    EXPECT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(run.out, typedWadOpening("mi.txt", "past.wad") +
                           "PAST.WAD contains 35 bytes.\n"
                           "DAMAGED LUMP MAPINFO -- READ ONLY AS FAR AS THE FILE GOES\n"
                           "MAPINFO \n" +
                           kAnotherFile + "n\n")
        << c.what;
    EXPECT_EQ(readFile(dir.file("mi.txt")), c.textFile) << c.what;
  }
}

}  // namespace
