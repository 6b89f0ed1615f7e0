// What makes a picture read at a glance, through the recording canvas: a
// shape for each kind of thing, labels only where they stand clear, the
// legend's swatches the very shapes of the map, and bounds on what one
// picture draws. And the SVG read back by an XML parser.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "pictures/cairo_canvas.h"
#include "pictures/map_picture.h"
#include "pictures/palette.h"
#include "pictures/picture_texts.h"
#include "pictures/recording_canvas.h"
#include "tests/pictures/picture_fixture.h"
#include "tests/support/program_run.h"

namespace pictures {
namespace {

const census::ExaminationOptions kOptions = optionsOf(1, 6, 0, 7);

MapThing thing(uint16_t type, double x, double y) { return MapThing{x, y, type, kEverywhere}; }

MapLine lineOf(uint32_t v1, uint32_t v2, int special = 0, int key = 0) {
  MapLine line;
  line.v1 = v1;
  line.v2 = v2;
  line.special = special;
  line.args = {1, 16, 150, key, 0};
  return line;
}

// A square room 1024 units wide, its south wall a door locked with `southKey`
// and its north wall one locked with `northKey` when they are above 0.
MapGeometry room(std::vector<MapThing> things, int southKey = 0, int northKey = 0) {
  MapGeometry map;
  map.vertexes = {{0, 0}, {1024, 0}, {1024, 1024}, {0, 1024}};
  map.lines = {lineOf(0, 1, southKey ? 13 : 0, southKey), lineOf(1, 2), lineOf(2, 3, northKey ? 13 : 0, northKey),
               lineOf(3, 0)};
  map.things = std::move(things);
  map.hasVertexes = map.hasLines = map.hasThings = true;
  return map;
}

struct Drawn {
  RecordingCanvas canvas;
  DrawnCounts counts;
};

Drawn draw(const MapGeometry& map) {
  Drawn drawn;
  drawn.counts = drawMapPicture(drawn.canvas, map, PictureSubject{"ROOMS.WAD", "MAP01", kOptions, 1});
  return drawn;
}

bool hasLegend(const RecordingCanvas& canvas, const std::string& label) {
  return std::any_of(canvas.legendEntries.begin(), canvas.legendEntries.end(),
                     [&](const LegendEntry& entry) { return entry.label == label; });
}

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

Box boxOf(const RecordingCanvas::Symbol& s) {
  const double half = Palette::shapeOf(s.symbol.kind).half;
  return {s.at.x - half, s.at.y - half, s.at.x + half, s.at.y + half};
}

Box boxOf(const RecordingCanvas::Text& t) {
  const double size = fontSize(t.role);
  return {t.at.x, t.at.y - 0.8 * size, t.at.x + textWidth(t.text, t.role), t.at.y + 0.25 * size};
}

TEST(PictureReading, EachKindHasItsShapeStartsTheirNumberKeysTheirLetterInTheirColour) {
  // Start 1, start 2, ETT, axe, blue mana, crystal vial, mesh armor, porkalator, a puzzle item, the fire key.
  const std::vector<uint16_t> types = {1, 2, 10030, 8010, 122, 81, 8005, 30, 9002, 8033};
  const std::vector<ThingKind> kinds = {ThingKind::start,  ThingKind::start,  ThingKind::monster, ThingKind::weapon,
                                        ThingKind::mana,   ThingKind::health, ThingKind::armor,   ThingKind::artifact,
                                        ThingKind::artifact, ThingKind::key};
  std::vector<MapThing> things;
  for (size_t i = 0; i < types.size(); ++i) things.push_back(thing(types[i], 100.0 * static_cast<double>(i), 500));
  Drawn drawn = draw(room(things));
  ASSERT_EQ(drawn.canvas.symbols.size(), types.size());
  std::multiset<ThingKind> seen;
  for (const RecordingCanvas::Symbol& s : drawn.canvas.symbols) seen.insert(s.symbol.kind);
  EXPECT_EQ(seen, std::multiset<ThingKind>(kinds.begin(), kinds.end()));

  std::set<char> startMarks;
  for (const RecordingCanvas::Symbol& s : drawn.canvas.symbols) {
    if (s.symbol.kind == ThingKind::start) startMarks.insert(s.symbol.mark);
    if (s.symbol.kind == ThingKind::key) {
      EXPECT_EQ(s.symbol.mark, 'F');
      EXPECT_EQ(s.symbol.key, 4);
      EXPECT_EQ(Palette::lookOf(s.symbol).mark, Palette::keyColour(4));
      EXPECT_EQ(Palette::lookOf(s.symbol).outline, Palette::keyColour(4));
    }
  }
  EXPECT_EQ(startMarks, (std::set<char>{'1', '2'}));

  // No two kinds share a shape.
  for (size_t a = 0; a < kThingKinds.size(); ++a) {
    for (size_t b = a + 1; b < kThingKinds.size(); ++b) {
      const SymbolShape& x = Palette::shapeOf(kThingKinds[a]);
      const SymbolShape& y = Palette::shapeOf(kThingKinds[b]);
      const bool same = x.radius == y.radius && x.corners.size() == y.corners.size() &&
                        std::equal(x.corners.begin(), x.corners.end(), y.corners.begin(),
                                   [](Point p, Point q) { return p.x == q.x && p.y == q.y; });
      EXPECT_FALSE(same) << kindName(kThingKinds[a]) << " and " << kindName(kThingKinds[b]);
    }
  }
}

TEST(PictureReading, LabelsStandClearOfEverySymbolAndLabelAndTheLeftOutAreCounted) {
  // The door in the south wall is locked with F, its letter's place taken by
  // monsters on both sides; two monsters lie on top of one another; one
  // stands alone.
  std::vector<MapThing> things = {thing(10030, 800, 800), thing(10060, 300, 500), thing(31, 305, 500)};
  for (double y : {-40.0, -26.0, -13.0, 0.0, 13.0, 26.0, 40.0}) {
    for (double x = 480; x <= 544; x += 16) things.push_back(thing(8080, x, y));
  }
  Drawn drawn = draw(room(things, 4));

  std::vector<std::string> labels;
  std::vector<std::string> letters;
  for (const RecordingCanvas::Text& t : drawn.canvas.texts) {
    if (t.role == TextRole::label) labels.push_back(t.text);
    if (t.role == TextRole::keyLetter) letters.push_back(t.text);
  }
  // The lone ETT is named; AFR and GCS, atop each other, are not; the door's letter is left out.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "ETT"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "AFR"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "GCS"), labels.end());
  EXPECT_TRUE(letters.empty());
  EXPECT_EQ(drawn.counts.labels, labels.size() + letters.size());
  EXPECT_GE(drawn.counts.labelsLeftOut, 3u);
  EXPECT_EQ(drawn.counts.labels + drawn.counts.labelsLeftOut, 3 + 35 + 1u);
  EXPECT_TRUE(hasLegend(drawn.canvas, std::to_string(drawn.counts.labelsLeftOut) + " labels left out"));

  // Whatever was drawn overlaps no symbol and no other label.
  std::vector<Box> placed;
  for (const RecordingCanvas::Text& t : drawn.canvas.texts) {
    if (t.role != TextRole::label && t.role != TextRole::keyLetter) continue;
    const Box box = boxOf(t);
    for (const RecordingCanvas::Symbol& s : drawn.canvas.symbols) EXPECT_FALSE(box.overlaps(boxOf(s))) << t.text;
    for (const Box& other : placed) EXPECT_FALSE(box.overlaps(other)) << t.text;
    placed.push_back(box);
  }

  // With the monsters gone the letter is drawn, in its key's colour.
  Drawn clear = draw(room({}, 4));
  ASSERT_EQ(clear.counts.labels, 1u);
  EXPECT_EQ(clear.counts.labelsLeftOut, 0u);
  EXPECT_FALSE(std::any_of(clear.canvas.legendEntries.begin(), clear.canvas.legendEntries.end(),
                           [](const LegendEntry& e) { return e.label.find("left out") != std::string::npos; }));
}

TEST(PictureReading, LegendSwatchesAreTheShapesOfTheMapOnePerKeyPresent) {
  // Keys S and F lie in the room; its doors are locked with C and F.
  Drawn drawn = draw(room({thing(8030, 100, 100), thing(8033, 900, 900), thing(10030, 500, 500), thing(1, 200, 200)},
                          2, 4));
  std::vector<ThingSymbol> keySwatches;
  std::vector<LineStyle> doorSwatches;
  for (const LegendEntry& entry : drawn.canvas.legendEntries) {
    if (entry.swatch == LegendEntry::Swatch::symbol && entry.symbol.kind == ThingKind::key) {
      keySwatches.push_back(entry.symbol);
    }
    if (entry.swatch == LegendEntry::Swatch::line && entry.line.role == LineRole::lockedDoor) {
      doorSwatches.push_back(entry.line);
    }
  }
  std::vector<ThingSymbol> keysDrawn;
  for (const RecordingCanvas::Symbol& s : drawn.canvas.symbols) {
    if (s.symbol.kind == ThingKind::key) keysDrawn.push_back(s.symbol);
    // Each kind's swatch is the symbol as the map has it.
    if (s.symbol.kind == ThingKind::monster || s.symbol.kind == ThingKind::start) {
      EXPECT_TRUE(std::any_of(drawn.canvas.legendEntries.begin(), drawn.canvas.legendEntries.end(),
                              [&](const LegendEntry& e) {
                                return e.swatch == LegendEntry::Swatch::symbol && e.symbol.kind == s.symbol.kind &&
                                       Palette::lookOf(e.symbol) .fill == Palette::lookOf(s.symbol).fill;
                              }));
    }
  }
  ASSERT_EQ(keySwatches.size(), 2u);
  EXPECT_TRUE(std::is_permutation(keySwatches.begin(), keySwatches.end(), keysDrawn.begin(), keysDrawn.end()));
  ASSERT_EQ(doorSwatches.size(), 2u);
  std::vector<LineStyle> doorsDrawn;
  for (const RecordingCanvas::Line& line : drawn.canvas.lines) {
    if (line.style.role == LineRole::lockedDoor) doorsDrawn.push_back(line.style);
  }
  EXPECT_TRUE(std::is_permutation(doorSwatches.begin(), doorSwatches.end(), doorsDrawn.begin(), doorsDrawn.end()));
  for (const LineStyle& door : doorSwatches) EXPECT_EQ(door.colour, Palette::keyColour(door.key));

  // Laid out, the legend is drawn with the same calls as the map.
  RecordingCanvas legend;
  layOutLegend(legend, drawn.canvas.legendEntries);
  size_t symbols = 0, lines = 0;
  for (const LegendEntry& entry : drawn.canvas.legendEntries) {
    symbols += entry.swatch == LegendEntry::Swatch::symbol;
    lines += entry.swatch == LegendEntry::Swatch::line;
  }
  ASSERT_EQ(legend.symbols.size(), symbols);
  ASSERT_EQ(legend.lines.size(), lines);
  EXPECT_EQ(legend.texts.size(), drawn.canvas.legendEntries.size());
  for (const RecordingCanvas::Symbol& s : legend.symbols) {
    if (s.symbol.kind == ThingKind::key) {
      EXPECT_NE(std::find(keysDrawn.begin(), keysDrawn.end(), s.symbol), keysDrawn.end());
    }
  }
  // All above the scale bar, inside the picture.
  for (const RecordingCanvas::Text& t : legend.texts) EXPECT_LT(t.at.y, kPictureHeight - 40);
}

TEST(PictureReading, APictureDrawsAtMostItsCapOfSymbolsAndCountsTheRest) {
  std::vector<MapThing> things;
  for (int i = 0; i < 25000; ++i) things.push_back(thing(10030, i % 1000, i / 25));
  for (uint16_t start : {1, 2, 3}) things.push_back(thing(start, 1000, 1000));
  Drawn drawn = draw(room(things));
  EXPECT_EQ(drawn.canvas.symbols.size(), kMostSymbols);
  EXPECT_EQ(drawn.counts.notDrawn, 25003 - kMostSymbols);
  // The starts are kept before the many monsters.
  EXPECT_EQ(drawn.counts.kind(ThingKind::start), 3u);
  EXPECT_EQ(drawn.counts.row(census::CatalogueRow::monsters), 25000u);
  EXPECT_TRUE(hasLegend(drawn.canvas, std::to_string(25003 - kMostSymbols) + " things not drawn"));
}

TEST(PictureReading, GeometryPastItsBoundIsDrawnAsFarAsTheBoundWithANote) {
  MapGeometry map;
  std::vector<uint8_t> lump((kMostThings + 5) * 20, 0);
  readThings(map, lump);
  noteMissingParts(map);
  EXPECT_EQ(map.things.size(), kMostThings);
  EXPECT_NE(std::find(map.notes.begin(), map.notes.end(),
                      "THINGS: only the first " + std::to_string(kMostThings) + " records drawn, 5 past them left out"),
            map.notes.end());
}

// Read by Python's XML parser: the document's title, the title as <text>
// in a named font family, one <symbol> for each kind used, every <use>
// naming one of them.
constexpr const char* kSvgCheck = R"(
import sys
import xml.etree.ElementTree as ET
ns = {"s": "http://www.w3.org/2000/svg"}
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
assert root.find("s:title", ns).text == "ROOMS.WAD  MAP01"
texts = [t.text for t in root.iter("{http://www.w3.org/2000/svg}text")]
assert "ROOMS.WAD  MAP01" in texts, texts[:3]
assert "Monsters 1" in texts
assert root.get("font-family").endswith("sans-serif")
ids = [s.get("id") for s in root.iter("{http://www.w3.org/2000/svg}symbol")]
assert len(ids) == len(set(ids)), ids
uses = {u.get("{http://www.w3.org/1999/xlink}href")[1:] for u in root.iter("{http://www.w3.org/2000/svg}use")}
assert uses == set(ids), (uses, ids)
print(" ".join(sorted(ids)))
)";

TEST(PictureReading, SvgHoldsItsTextsAsTextAndASymbolPerKindUsed) {
  const std::string python = PYTHON3_PATH;
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  const MapGeometry map = room({thing(10030, 100, 100), thing(1, 500, 500), thing(8033, 900, 900)}, 4);
  const std::string svg = renderPicture(PictureFormat::svg, kPictureWidth, kPictureHeight, [&](Canvas& canvas) {
    drawMapPicture(canvas, map, PictureSubject{"ROOMS.WAD", "MAP01", kOptions, 1});
  });
  testing_support::TempDir dir;
  testing_support::writeFile(dir.file("map.svg"), svg);
  testing_support::RunResult run =
      testing_support::runProgram(python, dir.path().string(), "", {"-c", kSvgCheck, dir.file("map.svg")});
  EXPECT_EQ(run.status, 0) << run.err;
  // Every kind has a swatch in the legend, so every kind's symbol is used.
  EXPECT_EQ(run.out, "armor artifact health key mana monster start weapon\n");

  // A name with markup in it stays text.
  const std::string hostile = renderPicture(PictureFormat::svg, kPictureWidth, kPictureHeight, [&](Canvas& canvas) {
    drawMapPicture(canvas, map, PictureSubject{"<A&B>\".WAD", "MAP01", kOptions, 1});
  });
  EXPECT_NE(hostile.find("<title>&lt;A&amp;B&gt;&quot;.WAD  MAP01</title>"), std::string::npos);
}

}  // namespace
}  // namespace pictures
