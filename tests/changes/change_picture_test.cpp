// Pictures of a change through the recording canvas: each thing's mark and
// each line drawn over the map against the counts of the change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "changes/change_picture.h"
#include "compare/revision_diff.h"
#include "pictures/palette.h"
#include "pictures/recording_canvas.h"

namespace {

using compare::SectionFacts;
using pictures::Colour;
using pictures::Palette;
using pictures::SymbolMarking;

constexpr uint16_t kEttin = 10030, kAfrit = 10060, kVial = 81, kFlask = 82, kCandle = 119;
// The low three bits are the skill groups: 7 sets all of them, 1 leaves group 1 and 4 leaves group
// 3. The other bits are the same in all three values, so things that differ by these flags differ
// in skill alone.
constexpr uint16_t kEverywhere = 0x07E7, kSkill1Only = 0x07E1, kSkill3Only = 0x07E4;
// Single play, the fighter, every skill group.
const census::ExaminationOptions kEverySkill{0, 0, 0, 7};

struct Thing {
  double x, y;
  uint16_t type;
  uint16_t flags = kEverywhere;
};
struct Line {
  double x1, y1, x2, y2;
  int special = 0;
};

// A section as a revision holds it: its geometry and the places compared.
SectionFacts section(const std::vector<Thing>& things, const std::vector<Line>& lines) {
  SectionFacts facts;
  // The geometry is filled through this pointer and handed to facts at the end, so both
  // descriptions come from the same things and lines.
  auto geometry = std::make_shared<pictures::MapGeometry>();
  for (const Thing& t : things) {
    geometry->things.push_back({t.x, t.y, t.type, t.flags});
    // The comparison gets just the presence flags, while the geometry above keeps the flags whole.
    facts.things.push_back({t.x, t.y, t.type, static_cast<uint16_t>(t.flags & compare::kPresenceFlags)});
  }
  for (const Line& l : lines) {
    // Each line brings two vertexes of its own, even where walls share a corner, so the second
    // line uses vertexes 2 and 3. The index has to be taken before the two are appended.
    const uint32_t first = static_cast<uint32_t>(geometry->vertexes.size());
    geometry->vertexes.push_back({l.x1, l.y1});
    geometry->vertexes.push_back({l.x2, l.y2});
    pictures::MapLine line;
    line.v1 = first;
    line.v2 = first + 1;
    line.special = l.special;
    geometry->lines.push_back(line);
    // The fields a test doesn't set are the same for all lines, so two lines can differ here by
    // their ends or their special alone.
    facts.lines.push_back({l.x1, l.y1, l.x2, l.y2, 0, static_cast<int16_t>(l.special), {}});
  }
  facts.geometry = geometry;
  return facts;
}

// The expected values below are written in this order: things added, removed, unchanged and plain,
// then lines changed and removed.
struct Marks {
  uint32_t added = 0, removed = 0, unchanged = 0, plain = 0, changedLines = 0, removedLines = 0;
};

// Counts from what was drawn and not from what drawChangePicture returns, so that the test can
// hold the two against each other.
Marks marksOf(const pictures::RecordingCanvas& canvas) {
  Marks marks;
  for (const auto& s : canvas.symbols) {
    switch (s.symbol.marking) {
      case SymbolMarking::added:
        ++marks.added;
        break;
      case SymbolMarking::removed:
        ++marks.removed;
        break;
      case SymbolMarking::unchanged:
        ++marks.unchanged;
        break;
      case SymbolMarking::plain:
        ++marks.plain;
        break;
    }
  }
  for (const auto& l : canvas.mapLines()) {
    // A mark on a line is a colour together with a stroke: changed is solid and removed is dashed.
    // A line with the right colour but the wrong stroke is counted in neither, and the test fails.
    if (l.style.colour == Palette::changedInk && !l.style.dashed) ++marks.changedLines;
    if (l.style.colour == Palette::removedInk && l.style.dashed) ++marks.removedLines;
  }
  return marks;
}

TEST(ChangePictureTest, EachThingAndLineIsMarkedAsTheChangeCountsIt) {
  const std::vector<Line> walls = {{0, 0, 256, 0}, {256, 0, 256, 256}, {256, 256, 0, 256}};
  struct Case {
    std::string name;
    std::vector<Thing> before, after;
    std::vector<Line> linesBefore, linesAfter;
    int group;
    Marks expected;
  };
  // In the first case the ettin that moved from 64 to 128 counts twice, once removed and once
  // added; with the vial and the flask that makes 2 and 2, and the ettin at the origin is the 1
  // unchanged. In the last case the changed lines are the wall that got special 74 and the new
  // one, which makes 2, and the wall that went is the 1 removed.
  const std::vector<Case> cases = {
      // An ettin moves, the vial goes and a flask comes; a candle counts nowhere.
      {"moved, gone and come",
       {{0, 0, kEttin}, {64, 0, kEttin}, {0, 64, kVial}, {8, 8, kCandle}},
       {{0, 0, kEttin}, {128, 0, kEttin}, {96, 96, kFlask}, {8, 8, kCandle}},
       walls, walls, 3, {2, 2, 1, 0, 0, 0}},
      // Moved from skill 1 to skill 3: added in skill 3, removed in skill 1.
      {"other skills, skill 3", {{32, 32, kAfrit, kSkill1Only}}, {{32, 32, kAfrit, kSkill3Only}}, walls, walls, 3,
       {1, 0, 0, 0, 0, 0}},
      {"other skills, skill 1", {{32, 32, kAfrit, kSkill1Only}}, {{32, 32, kAfrit, kSkill3Only}}, walls, walls, 1,
       {0, 1, 0, 0, 0, 0}},
      // One wall becomes an exit, one goes, one comes.
      {"lines", {{0, 0, kEttin}}, {{0, 0, kEttin}}, walls,
       {{0, 0, 256, 0, 74}, {256, 0, 256, 256}, {0, 256, 0, 0}}, 2, {0, 0, 1, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SectionFacts before = section(c.before, c.linesBefore), after = section(c.after, c.linesAfter);
    pictures::RecordingCanvas canvas;
    // The options take in all skill groups, but the picture is of the one group given here, which
    // is why the same afrit is added in group 3 and removed in group 1.
    const pictures::PictureSubject subject{"NEW.WAD", "MAP01", kEverySkill, c.group};
    const changes::MarkedCounts counts = changes::drawChangePicture(canvas, &before, after, subject);
    const Marks marks = marksOf(canvas);
    EXPECT_EQ(marks.added, c.expected.added);
    EXPECT_EQ(marks.removed, c.expected.removed);
    EXPECT_EQ(marks.unchanged, c.expected.unchanged);
    // A picture of a change leaves no thing without a mark; things that count nowhere, like the
    // candle, get no symbol that is tallied here.
    EXPECT_EQ(marks.plain, 0u);
    EXPECT_EQ(marks.changedLines, c.expected.changedLines);
    EXPECT_EQ(marks.removedLines, c.expected.removedLines);
    // The legend tells what is drawn.
    EXPECT_EQ(counts.thingsAdded, marks.added);
    EXPECT_EQ(counts.thingsRemoved, marks.removed);
    EXPECT_EQ(counts.thingsUnchanged, marks.unchanged);
    EXPECT_EQ(counts.linesChanged, marks.changedLines);
    EXPECT_EQ(counts.linesRemoved, marks.removedLines);
    // Guards the entries 0 and 4 read below.
    ASSERT_GE(canvas.legendEntries.size(), 5u);
    EXPECT_EQ(canvas.legendEntries[0].label,
              "Added: " + std::to_string(marks.added) + (marks.added == 1 ? " thing" : " things"));
    EXPECT_EQ(canvas.legendEntries[4].label, "Lines removed: " + std::to_string(marks.removedLines));
    // Where the things changed count in every group, the marks are the comparison's own counts.
    if (!c.name.starts_with("other skills")) {
      // layoutDifference takes no group, so a single result couldn't match both pictures of the
      // afrit, 1 added and 0 removed in one, 0 and 1 in the other.
      const compare::LayoutDifference layout = compare::layoutDifference(before, after);
      EXPECT_EQ(marks.added, layout.thingsAdded);
      EXPECT_EQ(marks.removed, layout.thingsRemoved);
      // The comparison has one number for all lines that differ, so the picture's two are added
      // up: 2 + 1 = 3 in the last case.
      EXPECT_EQ(marks.changedLines + marks.removedLines, layout.linesChanged);
    }
  }
}

TEST(ChangePictureTest, ANewMapHasEveryThingAddedAndItsLinesAsTheyAre) {
  const SectionFacts after = section({{0, 0, kEttin}, {64, 0, kVial}, {8, 8, kCandle}}, {{0, 0, 256, 0, 74}});
  pictures::RecordingCanvas canvas;
  // A null earlier section stands for a map that wasn't there before. Of the three things two are
  // added, as the candle doesn't count.
  const changes::MarkedCounts counts = changes::drawChangePicture(canvas, nullptr, after, {"NEW.WAD", "MAP04", kEverySkill, 3});
  const Marks marks = marksOf(canvas);
  EXPECT_EQ(marks.added, 2u);
  // The counts are unsigned, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(marks.removed + marks.unchanged + marks.changedLines + marks.removedLines, 0u);
  EXPECT_EQ(counts.thingsAdded, 2u);
  ASSERT_FALSE(canvas.legendEntries.empty());
  EXPECT_EQ(canvas.legendEntries[0].label, "New map: 2 things");
  // The exit is drawn as any picture draws it.
  ASSERT_EQ(canvas.mapLines().size(), 1u);
  EXPECT_EQ(canvas.mapLines()[0].style.role, pictures::LineRole::exit);
}

// The marks of a change are told apart from everything else a map shows.
TEST(ChangePictureTest, TheColoursOfAChangeAreNoSymbolsOrLines) {
  std::vector<Colour> others;
  for (pictures::ThingKind kind : pictures::kThingKinds) {
    // Each kind is asked for with each key number, whether or not the key matters to it, so no
    // look that depends on a key is missed.
    for (int key = 0; key < 12; ++key) {
      const pictures::SymbolLook look = Palette::lookOf({kind, key, '\0'});
      others.insert(others.end(), {look.fill, look.outline, look.mark});
    }
  }
  // The roles are listed by hand: a new one is compared with the marks once it is added here.
  for (pictures::LineRole role : {pictures::LineRole::oneSided, pictures::LineRole::twoSided, pictures::LineRole::exit,
                                  pictures::LineRole::end, pictures::LineRole::teleporter, pictures::LineRole::crusher,
                                  pictures::LineRole::grid, pictures::LineRole::scale}) {
    others.push_back(Palette::lineStyle(role, 0, false).colour);
  }
  for (int key = 1; key < 12; ++key) others.push_back(Palette::keyColour(key));
  const std::vector<Colour> marks = {Palette::addedInk, Palette::removedInk, Palette::changedInk,
                                     Palette::unchangedFill, Palette::unchangedInk};
  for (size_t i = 0; i < marks.size(); ++i) {
    for (const Colour& other : others) EXPECT_FALSE(marks[i] == other) << i;
    // Starting at i + 1 compares each pair of marks once, 10 pairs for the five colours, and keeps
    // a mark from being held against itself.
    for (size_t j = i + 1; j < marks.size(); ++j) EXPECT_FALSE(marks[i] == marks[j]) << i << " " << j;
  }
}

}  // namespace
