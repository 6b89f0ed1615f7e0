/*
 * Feeds TEXTMAP text through the UDMF parser into a MapGeometry and checks the values that arrive.
 * The parser reports to a TextmapGeometry, which fills the map it was given and adds notes at the
 * end. The cases cover numbers out of range, fields left out, a syntax error partway through and a
 * map that already held data.
 */
#include "pictures/textmap_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "udmf/textmap_parser.h"

namespace pictures {
namespace {

// The geometry of a TEXTMAP text, its syntax error noted.
MapGeometry geometryOf(const std::string& text) {
  MapGeometry map;
  TextmapGeometry geometry(map);
  udmf::TextmapParser parser(geometry);
  parser.feed({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  // The parser must finish first, since its error line is what the geometry's own finish turns
  // into a note.
  parser.finish();
  geometry.finish(parser.errorLine());
  return map;
}

TEST(TextmapGeometry, BlocksAreReadAsTheCensusTakesTheirValues) {
  // The second and third linedefs hold values that don't fit or are left out; later checks show
  // that none of them turns into a valid index, special or key.
  const MapGeometry map = geometryOf(R"(namespace = "hexen";
vertex { x = -32768.0; y = 32767.5; }
vertex { x = 1e999; y = -2e7; }
linedef { v1 = 0; v2 = 1; special = 13; arg3 = 4; sidefront = 0; sideback = 1; }
linedef { v1 = -5; v2 = 70000; special = 300; arg3 = 256; sidefront = 0; sideback = 5000000000; }
linedef { v2 = 1; special = -1; arg3 = -2; }
sidedef { sector = 0; }
sidedef { sector = -7; }
sidedef { }
sector { special = 201; }
sector { special = -1; }
thing { type = 10030; x = 5.0; y = -6.0; skill1 = true; class1 = true; coop = true; }
thing { type = 70000; x = 1.0; y = 1.0; skill1 = true; }
thing { type = -1; }
)");
  ASSERT_EQ(map.vertexes.size(), 2u);
  EXPECT_EQ(map.vertexes[0].x, -32768.0);
  EXPECT_EQ(map.vertexes[0].y, 32767.5);
  // Beyond any map: held at the edge, so the picture's frame stays finite.
  EXPECT_EQ(map.vertexes[1].x, 1e7);
  // 1e999 is too large for a double and -2e7 lies past the limit of 1e7; each is held at the edge
  // on its own side.
  EXPECT_EQ(map.vertexes[1].y, -1e7);

  ASSERT_EQ(map.lines.size(), 3u);
  EXPECT_EQ(map.lines[0].v1, 0u);
  EXPECT_EQ(map.lines[0].v2, 1u);
  EXPECT_EQ(map.lines[0].special, 13);
  EXPECT_EQ(map.lines[0].args[3], 4);
  EXPECT_EQ(map.lines[0].front, 0u);
  EXPECT_EQ(map.lines[0].back, 1u);
  // Out of reach: a vertex, a side that does not exist; a special and key no byte holds count nowhere.
  EXPECT_GE(map.lines[1].v1, map.vertexes.size());
  EXPECT_EQ(map.lines[1].v2, 70000u);
  EXPECT_EQ(map.lines[1].special, -1);
  EXPECT_EQ(map.lines[1].args[3], 0);
  // 5000000000 doesn't fit 32 bits. It must stay distinct from kNoIndex, which means that no side
  // was given, and still reach no real side.
  EXPECT_NE(map.lines[1].back, kNoIndex);
  EXPECT_GE(map.lines[1].back, map.sides.size());
  // Fields left out: no vertex, no sides.
  EXPECT_GE(map.lines[2].v1, map.vertexes.size());
  EXPECT_EQ(map.lines[2].front, kNoIndex);
  EXPECT_EQ(map.lines[2].back, kNoIndex);
  EXPECT_EQ(map.lines[2].special, -1);
  EXPECT_EQ(map.lines[2].args[3], 0);

  ASSERT_EQ(map.sides.size(), 3u);
  EXPECT_EQ(map.sides[0].sector, 0u);
  EXPECT_GE(map.sides[1].sector, map.sectors.size());
  EXPECT_GE(map.sides[2].sector, map.sectors.size());
  ASSERT_EQ(map.sectors.size(), 2u);
  EXPECT_EQ(map.sectors[0].special, 201);
  // Only the low byte is checked: -1 ends in 0xFF.
  EXPECT_EQ(map.sectors[1].special & 0xFF, 0xFF);

  // A type no 16-bit word holds is no thing to the census.
  ASSERT_EQ(map.things.size(), 1u);
  EXPECT_EQ(map.things[0].type, 10030);
  EXPECT_EQ(map.things[0].x, 5.0);
  EXPECT_EQ(map.things[0].y, -6.0);
  // skill1 sets bit 0, class1 bit 5 and coop bit 9: 0x0001 + 0x0020 + 0x0200.
  EXPECT_EQ(map.things[0].flags, 0x0221);

  EXPECT_TRUE(map.hasVertexes && map.hasLines && map.hasSides && map.hasSectors && map.hasThings);
  // Coordinates are counted, not vertexes: both belong to the second vertex.
  EXPECT_EQ(map.notes, std::vector<std::string>{"TEXTMAP: 2 positions beyond any map: held at the edge"});
}

TEST(TextmapGeometry, ASyntaxErrorKeepsTheBlocksBeforeItAndIsNoted) {
  const MapGeometry map = geometryOf("namespace = \"hexen\";\nvertex { x = 1.0; y = 2.0; }\nvertex { x = ; }\n");
  // The block holding the error is dropped whole; the vertex before it stays.
  EXPECT_EQ(map.vertexes.size(), 1u);
  EXPECT_EQ(map.notes, std::vector<std::string>{"TEXTMAP: syntax error at line 3: drawn as far as it goes"});
}

TEST(TextmapGeometry, ATextmapReplacesWhatEarlierLumpsGave) {
  MapGeometry map;
  map.vertexes.push_back({1, 1});
  map.things.push_back({});
  map.hasVertexes = true;
  // Constructing is enough to empty the map and set its flags, before any text is fed.
  TextmapGeometry geometry(map);
  EXPECT_TRUE(map.vertexes.empty());
  EXPECT_TRUE(map.things.empty());
  EXPECT_TRUE(map.hasLines);
}

}  // namespace
}  // namespace pictures
