/*
 * Reads map lumps into MapGeometry and checks that damage in them is noted rather than stopping
 * the reading, and that the notes reach the picture. The early tests hand one built lump at a time
 * to a read function; later ones put a whole WAD together and send it through collectFrom. A
 * RecordingCanvas then keeps what drawMapPicture draws, so that lines and texts can be counted.
 * The last tests look at which lumps of a WAD make a map, and under what name.
 */
#include "pictures/map_geometry.h"

#include <gtest/gtest.h>

#include "tests/pictures/picture_fixture.h"
#include "pictures/cairo_canvas.h"
#include "pictures/map_picture.h"
#include "pictures/recording_canvas.h"
#include "tools/wad_builder.h"
#include "tools/wad_builder_map_lumps.h"

namespace pictures {
namespace {

// The span points into the text and owns nothing. The temporaries passed to it live until the end
// of the statement that makes them, so a reader has to copy what it keeps before it returns.
std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// One note containing the part anywhere is enough. A match says nothing about how often the note
// was added or which others stand beside it, so further notes on a damaged map fail no test.
bool hasNote(const MapGeometry& map, const std::string& part) {
  for (const std::string& note : map.notes) {
    if (note.find(part) != std::string::npos) return true;
  }
  return false;
}

// The values bring a wrong offset, width or sign to light: vertex 65534 would turn negative if
// read as signed 16 bits, and -32768 would turn positive if read as unsigned. The args run from 1
// to 5, so swapped bytes would be seen.
TEST(MapGeometry, BinaryRecordsAreReadFieldByField) {
  wadbuilder::Linedef line;
  line.v1 = 3;
  line.v2 = 65534;
  line.flags = 0x0004;
  line.special = 13;
  line.args = {1, 2, 3, 4, 5};
  line.front = 7;
  // 0xFFFF stands for no side and is expected back as kNoIndex, while the sector number 65535 of
  // the side below is expected back as 65535.
  line.back = 0xFFFF;
  MapGeometry map;
  readLinedefs(map, bytesOf(wadbuilder::linedefsLump({line})));
  readVertexes(map, bytesOf(wadbuilder::vertexesLumpOf({{-32768, 32767}, {-1, 2}})));
  readThings(map, bytesOf(wadbuilder::thingsLump({thingAt(10030, -5, 6, 0x07E1)})));
  wadbuilder::Sidedef side;
  side.sector = 65535;
  readSidedefs(map, bytesOf(wadbuilder::sidedefsLumpOf({side})));
  wadbuilder::Sector sector;
  sector.special = 0x1234;
  readSectors(map, bytesOf(wadbuilder::sectorsLump({sector})));

  ASSERT_EQ(map.lines.size(), 1u);
  EXPECT_EQ(map.lines[0].v1, 3u);
  EXPECT_EQ(map.lines[0].v2, 65534u);
  EXPECT_EQ(map.lines[0].flags, 0x0004);
  EXPECT_EQ(map.lines[0].special, 13);
  EXPECT_EQ(map.lines[0].args, (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(map.lines[0].front, 7u);
  EXPECT_EQ(map.lines[0].back, kNoIndex);
  ASSERT_EQ(map.vertexes.size(), 2u);
  EXPECT_EQ(map.vertexes[0].x, -32768);
  EXPECT_EQ(map.vertexes[0].y, 32767);
  ASSERT_EQ(map.things.size(), 1u);
  EXPECT_EQ(map.things[0].x, -5);
  EXPECT_EQ(map.things[0].y, 6);
  EXPECT_EQ(map.things[0].type, 10030);
  EXPECT_EQ(map.things[0].flags, 0x07E1);
  ASSERT_EQ(map.sides.size(), 1u);
  EXPECT_EQ(map.sides[0].sector, 65535u);
  ASSERT_EQ(map.sectors.size(), 1u);
  EXPECT_EQ(map.sectors[0].special, 0x1234);
  // Vertex 65534 and sector 65535 are not in this map, yet no note is expected: the read functions
  // take the numbers as they come.
  EXPECT_TRUE(map.notes.empty());
}

// Each lump is two whole records and 3 more bytes, for VERTEXES 2 * 4 + 3 = 11. The remainder is
// less than one record at each size listed, the smallest being 4, so two records are read and 3
// bytes are noted.
TEST(MapGeometry, TrailingBytesFormNoRecordAndAreNoted) {
  struct Case {
    void (*read)(MapGeometry&, std::span<const uint8_t>);
    size_t recordSize;
    const char* lump;
  };
  for (Case c : {Case{readVertexes, 4, "VERTEXES"}, Case{readLinedefs, 16, "LINEDEFS"},
                 Case{readSidedefs, 30, "SIDEDEFS"}, Case{readSectors, 26, "SECTORS"},
                 Case{readThings, 20, "THINGS"}}) {
    MapGeometry map;
    std::string lump(2 * c.recordSize + 3, '\0');
    c.read(map, bytesOf(lump));
    // The sum over the five lists saves naming the one this reader fills. The map is new for each
    // case, so no records of the case before are counted.
    EXPECT_EQ(map.vertexes.size() + map.lines.size() + map.sides.size() + map.sectors.size() + map.things.size(), 2u)
        << c.lump;
    EXPECT_TRUE(hasNote(map, std::string(c.lump) + ": 3 bytes after the last whole record ignored")) << c.lump;
  }
}

TEST(MapGeometry, MovingFloorsAreFoundThroughTheSides) {
  MapGeometry map;
  // Specials 201 and 224 mark a mover, 0 and 225 do not. Sector 2 holds 0x0300 | 224 = 992 and
  // still has to count as 224, so the bits above the low byte must not take part in the
  // comparison.
  map.sectors = {{0}, {201}, {0x0300 | 224}, {225}};
  // The first four sides lie in the sector of their own number; side 4 has no sector, and side 5
  // names sector 99 where the last is 3.
  map.sides = {{0}, {1}, {2}, {3}, {kNoIndex}, {99}};
  auto line = [](uint32_t front, uint32_t back) {
    MapLine l;
    l.front = front;
    l.back = back;
    return l;
  };
  EXPECT_FALSE(bordersMover(map, line(0, kNoIndex)));
  EXPECT_TRUE(bordersMover(map, line(1, kNoIndex)));
  // One moving side is enough: the front lies in still sector 0, the back in sector 2.
  EXPECT_TRUE(bordersMover(map, line(0, 2)));
  EXPECT_FALSE(bordersMover(map, line(3, 0)));
  // Sides and sectors that do not exist border nothing.
  EXPECT_FALSE(bordersMover(map, line(4, 5)));
  // There are six sides, so 77 is past the end and must be answered without reading the list
  // there.
  EXPECT_FALSE(bordersMover(map, line(77, kNoIndex)));
  // isTwoSided gets no map, so it goes by the line alone and cannot tell whether a side it names
  // exists.
  EXPECT_TRUE(isTwoSided(line(0, 2)));
  EXPECT_FALSE(isTwoSided(line(0, kNoIndex)));
}

// A map's lumps with some left out or damaged.
struct DamagedCase {
  const char* label;
  std::string wad;
  // Out of the 12 lines of the undamaged map.
  size_t linesDrawn;
  // The whole note, not a part of it: the picture has to show exactly this text.
  const char* note;
};

// All cases come from one sketch of 12 lines. A case may lack more lumps than its label says, as
// the one without THINGS also has no SIDEDEFS or SECTORS; only the note named in the case is
// looked for.
std::vector<DamagedCase> damagedCases() {
  wadbuilder::MapSketch sketch = threeRooms();
  std::vector<wadbuilder::Linedef> lines = sketch.linedefs();
  std::vector<wadbuilder::Linedef> badVertex = lines;
  // One line is spoilt at its first vertex and another at its second, so both ends have to be
  // checked. 12 - 2 = 10 lines remain to be drawn.
  badVertex[0].v1 = 65535;
  badVertex[5].v2 = 65535;
  std::vector<wadbuilder::Sidedef> badSides = sketch.sidedefs();
  // A wrong sector or side number costs no line: all 12 are still expected, because the vertexes
  // alone give a line its place.
  badSides[0].sector = 999;
  std::vector<wadbuilder::Linedef> badSideNumbers = lines;
  badSideNumbers[1].front = 4000;
  const std::string things = wadbuilder::thingsLump(threeRoomThings());
  const std::string vertexes = wadbuilder::vertexesLumpOf(sketch.vertexes());
  const std::string sides = wadbuilder::sidedefsLumpOf(sketch.sidedefs());
  const std::string sectors = wadbuilder::sectorsLump(sketch.sectors());

  // The marker comes first and the BEHAVIOR last; without a BEHAVIOR the collector would find no
  // map here. The reckoning of the directory entry below counts on the marker being lump 0.
  auto wad = [](std::initializer_list<std::pair<std::string, std::string>> lumps) {
    wadbuilder::WadBuilder builder;
    builder.add("MAP01", {});
    for (const auto& [name, bytes] : lumps) builder.add(name, bytes);
    builder.add("BEHAVIOR", wadbuilder::behaviorLump(1));
    return builder.bytes();
  };
  // VERTEXES claims a megabyte where the file holds its few bytes.
  std::string pastEnd = wad({{"THINGS", things}, {"LINEDEFS", wadbuilder::linedefsLump(lines)}, {"SIDEDEFS", sides},
                             {"VERTEXES", vertexes}, {"SECTORS", sectors}});
  // A WAD header keeps the directory's offset in bytes 8 to 11, lowest byte first. Only two of
  // them are read, which holds while the directory begins below 65536.
  const size_t directory = static_cast<uint8_t>(pastEnd[8]) | static_cast<uint8_t>(pastEnd[9]) << 8;
  // A directory entry takes 16 bytes: offset in 4, size in 4, name in 8. VERTEXES is entry 4,
  // after MAP01, THINGS, LINEDEFS and SIDEDEFS, so it begins 64 bytes in. A lump added before it
  // would move it.
  const size_t vertexesEntry = directory + 16 * 4;
  EXPECT_EQ(pastEnd.substr(vertexesEntry + 8, 8), std::string("VERTEXES"));
  std::string size;
  wadbuilder::putU32(size, 1000000);
  // Only the size changes. The offset still leads to the true vertexes, which are read first and
  // keep their numbers, so all 12 lines find their ends.
  pastEnd.replace(vertexesEntry + 4, 4, size);

  return {
      {"a line naming vertex 65535", wad({{"THINGS", things}, {"LINEDEFS", wadbuilder::linedefsLump(badVertex)},
                                          {"SIDEDEFS", sides}, {"VERTEXES", vertexes}, {"SECTORS", sectors}}),
       10, "2 lines naming a vertex that does not exist: not drawn"},
      {"no VERTEXES", wad({{"THINGS", things}, {"LINEDEFS", wadbuilder::linedefsLump(badVertex)},
                           {"SIDEDEFS", sides}, {"SECTORS", sectors}}),
       0, "No VERTEXES lump: no lines drawn"},
      {"no LINEDEFS", wad({{"THINGS", things}, {"VERTEXES", vertexes}}), 0, "No LINEDEFS lump: no lines drawn"},
      {"no THINGS", wad({{"LINEDEFS", wadbuilder::linedefsLump(lines)}, {"VERTEXES", vertexes}}), 12,
       "No THINGS lump: no things drawn"},
      {"no SECTORS", wad({{"THINGS", things}, {"LINEDEFS", wadbuilder::linedefsLump(lines)}, {"SIDEDEFS", sides},
                          {"VERTEXES", vertexes}}),
       12, "No SECTORS lump: moving floors not shown"},
      {"a side naming sector 999", wad({{"THINGS", things}, {"LINEDEFS", wadbuilder::linedefsLump(lines)},
                                        {"SIDEDEFS", wadbuilder::sidedefsLumpOf(badSides)}, {"VERTEXES", vertexes},
                                        {"SECTORS", sectors}}),
       12, "1 side naming a sector that does not exist"},
      {"a line naming side 4000", wad({{"THINGS", things}, {"LINEDEFS", wadbuilder::linedefsLump(badSideNumbers)},
                                       {"SIDEDEFS", sides}, {"VERTEXES", vertexes}, {"SECTORS", sectors}}),
       12, "1 line naming a side that does not exist"},
      {"VERTEXES past the end of the file", pastEnd, 12,
       "VERTEXES runs past the end of the file: read as far as it goes"},
  };
}

TEST(MapGeometry, DamagedMapsDrawWhatCanBeDrawnAndSaySoInThePicture) {
  const census::ExaminationOptions options = optionsOf(0, 0, 0, 7);
  for (const DamagedCase& c : damagedCases()) {
    SCOPED_TRACE(c.label);
    std::vector<CollectedMap> maps = collectFrom(c.wad, options);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_TRUE(hasNote(maps[0].geometry, c.note));
    RecordingCanvas canvas;
    drawMapPicture(canvas, maps[0].geometry, PictureSubject{"DAMAGED.WAD", "MAP01", options, 1});
    EXPECT_EQ(canvas.mapLines().size(), c.linesDrawn);
    bool shown = false;
    // Compared as a whole, so a note that was wrapped or shortened would not count as shown.
    for (const RecordingCanvas::Text& text : canvas.texts) shown = shown || (text.role == TextRole::note && text.text == c.note);
    EXPECT_TRUE(shown) << "the note is drawn in the picture";
    // Both file formats draw it whole.
    for (PictureFormat format : {PictureFormat::svg, PictureFormat::png}) {
      std::string bytes = renderPicture(format, kPictureWidth, kPictureHeight, [&](Canvas& canvas) {
        drawMapPicture(canvas, maps[0].geometry, PictureSubject{"DAMAGED.WAD", "MAP01", options, 1});
      });
      EXPECT_GT(bytes.size(), 1000u);
    }
  }
}

// Nine notes become six and a count, 6 + 1 = 7 texts, the last saying 9 - 6 = 3 more. The map
// holds nothing else, so the drawing also has to manage without any vertex or line.
TEST(MapGeometry, ManyNotesAreCutToAFewAndACount) {
  MapGeometry map;
  for (int i = 0; i < 9; ++i) map.notes.push_back("note " + std::to_string(i));
  RecordingCanvas canvas;
  drawMapPicture(canvas, map, PictureSubject{"A.WAD", "MAP01", optionsOf(0, 0, 0, 1), 1});
  std::vector<std::string> notes;
  for (const RecordingCanvas::Text& text : canvas.texts) {
    if (text.role == TextRole::note) notes.push_back(text.text);
  }
  ASSERT_EQ(notes.size(), 7u);
  EXPECT_EQ(notes.front(), "note 0");
  EXPECT_EQ(notes.back(), "... and 3 more");
  for (const RecordingCanvas::Text& text : canvas.texts) EXPECT_LT(text.at.y, kPictureHeight);
}

}  // namespace
}  // namespace pictures

namespace pictures {
namespace {

// Order and repeats are kept, since the test below compares whole lists.
std::vector<std::string> mapNamesIn(const std::string& wad) {
  std::vector<std::string> names;
  for (const CollectedMap& map : collectFrom(wad, optionsOf(0, 0, 0, 7))) names.push_back(map.name);
  return names;
}

TEST(MapCollector, MapsAreTheLumpsAfterAMarkerAsTheCensusCountsThem) {
  const std::string things = wadbuilder::thingsLump(threeRoomThings());
  const std::string lines = wadbuilder::linedefsLump(threeRooms().linedefs());
  const std::string behavior = wadbuilder::behaviorLump(1);

  wadbuilder::WadBuilder twoThings;
  // Two THINGS lumps after one marker are expected as two maps of the same name.
  twoThings.add("MAP03", {}).add("THINGS", things).add("THINGS", things).add("LINEDEFS", lines);
  twoThings.add("BEHAVIOR", behavior);
  EXPECT_EQ(mapNamesIn(twoThings.bytes()), (std::vector<std::string>{"MAP03", "MAP03"}));

  // Without a BEHAVIOR the map is not in Hexen format: the census counts nothing of it.
  wadbuilder::WadBuilder doomFormat;
  doomFormat.add("MAP01", {}).add("THINGS", things).add("LINEDEFS", lines);
  // Just one MAP02 is expected, so the THINGS of MAP01 must not be carried over to the marker that
  // follows.
  threeRooms().addTo(doomFormat, "MAP02", threeRoomThings());
  EXPECT_EQ(mapNamesIn(doomFormat.bytes()), (std::vector<std::string>{"MAP02"}));

  // A MAPINFO lump is a marker to the walk, but holds no map.
  wadbuilder::WadBuilder withInfo;
  withInfo.add("MAPINFO", "map 1 \"A\"\r\n");
  threeRooms().addTo(withInfo, "E1M1", threeRoomThings());
  // The second MAPINFO comes after the map's lumps and must neither add a map nor change the name
  // of the one before it.
  withInfo.add("MAPINFO", "map 1 \"A\"\r\n");
  EXPECT_EQ(mapNamesIn(withInfo.bytes()), (std::vector<std::string>{"E1M1"}));

  // Things before any marker are counted by the census, under no map name.
  wadbuilder::WadBuilder noMarker;
  noMarker.add("THINGS", things);
  EXPECT_EQ(mapNamesIn(noMarker.bytes()), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace pictures
