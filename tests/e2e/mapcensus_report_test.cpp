// The census report through the real program: the worked examples of the
// report layout, byte for byte in the text file and on the screen.
#include <gtest/gtest.h>

#include "tests/support/map_records.h"
#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"

namespace {

using namespace screens;
using namespace testing_support;
using wadbuilder::Linedef;
using wadbuilder::Sector;
using wadbuilder::Thing;
using wadbuilder::WadBuilder;

// What the screen shows after the contains line, up to the first name line.
std::string screenAfter(const std::string& out, const std::string& from) {
  size_t at = out.find(from);
  return at == std::string::npos ? std::string() : out.substr(at + from.size());
}

TEST(MapcensusReport, WorkedExampleOfOneMap) {
  // Cooperative, fighter or cleric, skill group 1 only.
  const uint16_t flags = 0x0261;
  std::vector<Thing> things;
  for (uint16_t start : {1, 2, 3, 4}) addThings(things, start, flags, 1);
  addThings(things, 10030, flags, 12);  // ETT
  addThings(things, 10060, flags, 3);   // AFR
  addThings(things, 81, flags, 2);      // CRV
  addThings(things, 8005, flags, 1);    // MSA
  addThings(things, 9002, flags, 1);    // YR
  addThings(things, 8030, flags, 1);    // key S
  addThings(things, 10030, 0x0262, 5);  // group 2 only: not shown
  addThings(things, 10030, 0x0181, 5);  // mage only: counted nowhere
  std::vector<Linedef> lineList = {line(74), line(70), line(71), line(70), line(13, 1), line(13, 4), line(13, 4),
                                   line(13, 0), line(13, 12), line(1)};
  for (uint8_t crusher : {28, 42, 43, 44, 45, 46, 94, 28, 42, 43, 44, 45}) lineList.push_back(line(crusher));
  std::vector<Sector> sectors = {sector(201), sector(200), sector(457), sector(225)};

  TempDir dir;
  WadBuilder wad;
  wad.addMap("MAP01", things, lineList, sectors, std::string(4096, '\0')).add("MAPINFO", "map 1 \"ONE\"\r\n");
  wad.writeTo(dir.file("MYMAPS.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"report.txt", "n", "mymaps.wad", "c", "fc", "c", "1", "n"}));
  ASSERT_EQ(run.status, 0) << run.err;

  EXPECT_EQ(readFile(dir.file("report.txt")),
            "\r\n\r\n\r\n\r\n"
            "\r\n" +
                kWorkedExampleFileBlock +
            "EXITS :  1       ENDS :   0       CRUSHERS :  12      TELEPORTERS :  3  \r\n"
            "DOORS : S F\r\n"
            "MOVERS :  2     \r\n"
            "REJECT HAS  4096   BYTES \r\n"
            "MAPINFO lump for MYMAPS.WAD\r\n");

  EXPECT_EQ(screenAfter(run.out, " bytes.\n"),
            "MAP01   \n"
            "\n"
            "\n" +
                kWorkedExampleScreenBlock +
            "THINGS  \n"
            "LINEDEFS\n"
            "SIDEDEFS\n"
            "VERTEXES\n"
            "SEGS    \n"
            "SSECTORS\n"
            "NODES   \n"
            "SECTORS \n"
            "REJECT  \n"
            "BLOCKMAP\n"
            "BEHAVIOR\n"
            "MAPINFO \n"
            "\f\n\n\nDO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)? n\n");
}

// Counts too large for their fields, an episode marker, skill choice 6 and a
// second THINGS lump in the same WAD.
TEST(MapcensusReport, OverflowFormsAndSecondThingsLump) {
  const uint16_t everywhere = 0x07E7;
  std::vector<Thing> things;
  addThings(things, 1, everywhere, 1234);   // player 1 starts
  addThings(things, 10030, everywhere, 1000);  // ETT
  addThings(things, 9002, everywhere, 100);    // YR
  addThings(things, 8104, everywhere, 1000);   // XMR
  addThings(things, 32, everywhere, 10102);    // MYU: health 1000098, cut to its first six digits
  TempDir dir;
  WadBuilder wad;
  wad.add("E2M3", "")
      .add("THINGS", wadbuilder::thingsLump(things))
      .add("THINGS", wadbuilder::thingsLump({Thing{.type = 10030, .flags = 0x01E1}}) + std::string(5, '\x7F'))
      .add("BEHAVIOR", "");
  wad.writeTo(dir.file("OVER.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "n", "over.wad", "s", "m", "6", "n"}));
  ASSERT_EQ(run.status, 0) << run.err;

  const std::string zeros4 = std::string(" 0  ") + " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  ";
  auto block = [&](const std::string& skill, const std::string& starts, const std::string& ett, const std::string& yr,
                   const std::string& xmr, const std::string& myu, const std::string& health) {
    std::string other = " 0   0  " + myu;
    while (other.size() < 76) other += " 0  ";
    std::string items = yr;
    for (int i = 0; i < 19; ++i) items += " 0 ";
    items += xmr;
    return "\r\n# OVER.WAD\r\n E2M3\r\nSKILL: " + skill + "\r\nCOOP STARTS:  1: " + starts +
           " 2:  0   3:  0   4:  0   DEATHMATCH STARTS:  0  \r\n"
           "MONSTERS\r\n" +
           kMonsterHeading + " \r\n" + ett + zeros4.substr(4) + "\r\nAMMO\r\n" + kAmmoHeading + " \r\n" + zeros4 +
           "\r\nOTHER\r\n" + kOtherHeading + " \r\n" + other + "\r\nITEMS\r\n" + kItemHeading + "\r\n" + items +
           "\r\nKEYS :\r\nHEALTH IN % =" + health + "    ARMOR #  0     \r\n";
  };
  EXPECT_EQ(readFile(dir.file("r.txt")),
            "\r\n\r\n\r\n\r\n" +
                block("APPRENTICE and ENCHANTER", " 123", " +++", " ++", " +++", " +++", "  100009") +
                block("WARLOCK and ARCHIMAGE", " 123", " +++", " ++", " +++", " +++", "  100009") + "\r\n" +
                block("APPRENTICE and ENCHANTER", " 0  ", " 1  ", " 0 ", " 0  ", " 0  ", "  0     ") +
                block("WARLOCK and ARCHIMAGE", " 0  ", " 0  ", " 0 ", " 0  ", " 0  ", "  0     "));

  // On the screen the slots show the last characters of each count.
  std::string firstPage = screenAfter(run.out, " bytes.\nE2M3    \n");
  EXPECT_TRUE(firstPage.starts_with(
      "\n\n# OVER.WAD\nE2M3\nSKILL:  APPRENTICE and ENCHANTER\nSTARTS\n"
      " COOP STARTS: 1:  1234  2:  0  3:  0  4:  0  DEATHMATCH STARTS :  0 \n"
      "MONSTERS\n" +
      kMonsterHeading + "\n1000 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"))
      << firstPage;
  EXPECT_NE(firstPage.find(kItemHeading + "\n100 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 1000\n"),
            std::string::npos)
      << firstPage;
  EXPECT_NE(firstPage.find(kOtherHeading + "\n 0   0  0102 0   0"), std::string::npos) << firstPage;
}

// Damaged entries are read only as far as the lump and the file go.
TEST(MapcensusReport, LumpsPastTheEndOfTheFileAndPartialRecords) {
  std::string linedefs = wadbuilder::linedefsLump({line(74)});
  // A trailing partial record with special 13 whose key byte would lie in the next lump.
  linedefs += std::string("\0\0\0\0\0\0\x0D\0", 8);
  TempDir dir;
  WadBuilder wad;
  wad.add("MAP01", "")
      .addEntry({.name = "THINGS", .bytes = "", .overrideEntry = true, .entryOffset = 0xFFFFFF00u, .entrySize = 40})
      .add("LINEDEFS", linedefs)
      .add("BEHAVIOR", "")
      .add("KEYBYTES", std::string(16, '\x01'))
      .addEntry({.name = "REJECT", .bytes = "", .overrideEntry = true, .entryOffset = 12, .entrySize = 3000000000u})
      .add("BEHAVIOR", "");
  wad.writeTo(dir.file("HURT.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "n", "hurt.wad", "s", "f", "1", "n"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("MAP01   \nDAMAGED LUMP THINGS -- READ ONLY AS FAR AS THE FILE GOES\n\n\n& HURT.WAD\n"),
            std::string::npos)
      << run.out;
  // REJECT is not read, so it gets no warning.
  EXPECT_EQ(run.out.find("DAMAGED LUMP REJECT"), std::string::npos);
  std::string report = readFile(dir.file("r.txt"));
  EXPECT_TRUE(report.ends_with("HEALTH IN % =  0         ARMOR #  0     \r\n"
                               "EXITS :  1       ENDS :   0       CRUSHERS :  0       TELEPORTERS :  0  \r\n"
                               "DOORS :\r\n"
                               "REJECT HAS  300000 BYTES \r\n"))
      << report;
}

}  // namespace
