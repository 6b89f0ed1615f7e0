/*
 * Holds the WAD builder, its record encoders, the stream writer and the directory listing to exact
 * bytes. WadBuilder gathers lumps and bytes() lays them out as header, data and directory, while
 * addMap puts a map's encoded records behind its marker. The stream test takes the builder's
 * output as its reference, so it leans on the layout tests before it. Literals with NUL bytes need
 * the s suffix, or they would end at the first NUL.
 */
#include "tools/wad_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tools/wad_builder_listing.h"
#include "tools/wad_builder_stream.h"

namespace {

using namespace std::string_literals;

TEST(WadBuilder, LaysOutHeaderLumpsAndDirectory) {
  wadbuilder::WadBuilder wad;
  wad.add("MAP01", "").add("THINGS", "abc");
  // The directory starts at 0x0F: 12 header bytes plus the 3 of "abc". MAP01 is empty and takes no
  // room, so both entries point at offset 12.
  const std::string expected =
      "PWAD"s + "\x02\0\0\0"s + "\x0F\0\0\0"s + "abc" +
      "\x0C\0\0\0"s + "\0\0\0\0"s + "MAP01\0\0\0"s +
      "\x0C\0\0\0"s + "\x03\0\0\0"s + "THINGS\0\0"s;
  EXPECT_EQ(wad.bytes(), expected);
}

TEST(WadBuilder, OverriddenEntryKeepsTheDataInPlace) {
  wadbuilder::Lump damaged;
  damaged.name = "REJECT";
  damaged.bytes = "xy";
  damaged.overrideEntry = true;
  damaged.entryOffset = 0x01020304;
  damaged.entrySize = 0x80000000;
  wadbuilder::WadBuilder wad;
  wad.addEntry(damaged);
  // The override changes only what the directory claims: "xy" is still written, and the directory
  // still starts at 12 + 2 = 14 (0x0E).
  EXPECT_EQ(wad.bytes(), "PWAD"s + "\x01\0\0\0"s + "\x0E\0\0\0"s + "xy" + "\x04\x03\x02\x01"s + "\0\0\0\x80"s +
                             "REJECT\0\0"s);
}

TEST(WadBuilder, RecordsHaveTheirFieldsAtTheirOffsets) {
  wadbuilder::Thing thing;
  thing.tid = 0x0102;
  thing.x = -2;
  thing.y = 0x0304;
  thing.z = 5;
  thing.angle = 90;
  thing.type = 10030;
  thing.flags = 0x07E7;
  thing.special = 80;
  thing.args = {1, 2, 3, 4, 5};
  // Seven 16-bit fields go low byte first (-2 is FE FF, 10030 is 2E 27), then special and the five
  // args take a byte each: 20 in all.
  EXPECT_EQ(wadbuilder::thingsLump({thing}),
            "\x02\x01\xFE\xFF\x04\x03\x05\0\x5A\0\x2E\x27\xE7\x07\x50\x01\x02\x03\x04\x05"s);

  wadbuilder::Linedef line;
  line.v1 = 0x0102;
  line.v2 = 0x0304;
  line.flags = 0x0400;
  line.special = 13;
  line.args = {0, 16, 150, 4, 0};
  line.front = 7;
  // The two bytes after front are not set here and come out as FF FF.
  EXPECT_EQ(wadbuilder::linedefsLump({line}), "\x02\x01\x04\x03\0\x04\x0D\0\x10\x96\x04\0\x07\0\xFF\xFF"s);

  wadbuilder::Sector sector;
  sector.floorHeight = -8;
  sector.floorTexture = "F_009";
  // Twelve characters for an eight-byte field: a texture name is cut to LONGFLAT, whereas a lump
  // name that long is refused.
  sector.ceilingTexture = "LONGFLATNAME";
  sector.special = 457;
  sector.tag = 3;
  EXPECT_EQ(wadbuilder::sectorsLump({sector}),
            "\xF8\xFF\x80\0"s + "F_009\0\0\0"s + "LONGFLAT" + "\xA0\0\xC9\x01\x03\0"s);
}

TEST(WadBuilder, MapHasItsElevenLumpsAfterTheMarker) {
  const std::vector<wadbuilder::Linedef> lines(3);
  const std::vector<wadbuilder::Sector> sectors(5);
  wadbuilder::WadBuilder wad;
  wad.addMap("MAP07", std::vector<wadbuilder::Thing>(2), lines, sectors);
  wad.addMap("E2M3", {}, lines, sectors, "REJ");

  const std::vector<std::string> names = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",    "SSECTORS",
                                          "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR"};
  const auto& lumps = wad.lumps();
  // Two maps of a marker and eleven lumps make 24, so the second marker is at 12 and its lumps
  // start at 13.
  ASSERT_EQ(lumps.size(), 24u);
  EXPECT_EQ(lumps[0].name, "MAP07");
  EXPECT_EQ(lumps[12].name, "E2M3");
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(lumps[1 + i].name, names[i]);
    EXPECT_EQ(lumps[13 + i].name, names[i]);
  }
  EXPECT_TRUE(lumps[0].bytes.empty());
  EXPECT_EQ(lumps[1].bytes.size(), 2u * 20);
  EXPECT_EQ(lumps[2].bytes.size(), 3u * 16);
  EXPECT_EQ(lumps[3].bytes.size(), 3u * 30);
  EXPECT_EQ(lumps[8].bytes.size(), 5u * 26);
  // Five sectors make 25 pairs: four bytes of REJECT unless the caller gives its own.
  EXPECT_EQ(lumps[9].bytes, std::string(4, '\0'));
  EXPECT_EQ(lumps[13].bytes.size(), 0u);
  EXPECT_EQ(lumps[21].bytes, "REJ");
}

TEST(WadBuilder, RefusesNamesLongerThanEightBytes) {
  wadbuilder::WadBuilder wad;
  EXPECT_THROW(wad.add("TOOLONGNM", ""), std::invalid_argument);
  // Only the length counts, not the content: eight NUL bytes still fit.
  EXPECT_NO_THROW(wad.add(std::string(8, '\0'), ""));
}

TEST(WadStreamWriter, WritesTheSameBytesAsTheBuilder) {
  wadbuilder::WadBuilder built;
  built.add("MAPINFO", "map 1 \"A\"\r\n");
  built.addMap("MAP01", std::vector<wadbuilder::Thing>(4), std::vector<wadbuilder::Linedef>(6),
               std::vector<wadbuilder::Sector>(3));

  testing_support::TempDir dir;
  const std::string path = dir.file("STREAM.WAD");
  {
    wadbuilder::WadStreamWriter streamed(path);
    for (const wadbuilder::Lump& lump : built.lumps()) streamed.add(lump.name, lump.bytes);
    // A refused lump must leave nothing behind, since the finished file is still compared whole.
    EXPECT_THROW(streamed.add("TOOLONGNM", ""), std::invalid_argument);
    streamed.finish();
  }
  EXPECT_EQ(testing_support::readFile(path), built.bytes());
}

TEST(DirWideListing, ShowsFiveNamesToALineBetweenHeaderAndTotals) {
  const std::string listing = wadbuilder::dirWideListing(
      "HEXEN", "C:\\WADS",
      {{".", 0, true}, {"..", 0, true}, {"A.WAD", 1000}, {"B.TXT", 20}, {"LONGNAME.WAD", 3}, {"C.WAD", 1234567}},
      5000);
  // The dot entries count among the 6 files, and 1000 + 20 + 3 + 1234567 gives the total. Names
  // are padded to 16 columns, except the last on a line.
  const std::string expected =
      "\r\n"
      " Volume in drive C is HEXEN\r\n"
      " Volume Serial Number is 1F3A-0C52\r\n"
      " Directory of C:\\WADS\r\n"
      "\r\n"
      "[.]             [..]            A.WAD           B.TXT           LONGNAME.WAD\r\n"
      "C.WAD\r\n"
      "        6 file(s)      1,235,590 bytes\r\n"
      "                           5,000 bytes free\r\n";
  EXPECT_EQ(listing, expected);
}

}  // namespace
