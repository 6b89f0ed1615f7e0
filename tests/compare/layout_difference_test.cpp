// Things and lines of two revisions of a section matched by place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/revision_diff.h"

namespace {

using compare::LinePlace;
using compare::SectionFacts;
using compare::ThingPlace;

// Sets only the things and lines; the other fields keep their defaults, as `layoutDifference` is
// tested on places alone.
SectionFacts facts(std::vector<ThingPlace> things, std::vector<LinePlace> lines) {
  SectionFacts section;
  section.things = std::move(things);
  section.lines = std::move(lines);
  return section;
}

// The cases below vary one value at a time: 72 for 64 moves it, 0x07E1 for 0x07E7 changes its
// skills, 10060 for 10030 its type.
const ThingPlace kEttin{64, 0, 10030, 0x07E7};
const LinePlace kWall{0, 0, 64, 0, 0x0001, 0, {}};

// Takes the line by value, so the shared constants stay as they are and each case gets its own
// changed copy.
LinePlace with(LinePlace line, auto change) {
  change(line);
  return line;
}

TEST(LayoutDifferenceTest, CountsThingsAddedAndRemovedAndLinesChanged) {
  // The same corners as `kWall` in the opposite order, from (64, 0) to (0, 0).
  const LinePlace flipped{64, 0, 0, 0, 0x0001, 0, {}};
  const LinePlace door = with(kWall, [](LinePlace& l) { l.special = 13, l.args = {0, 0, 0, 1, 0}; });
  struct Case {
    std::string name;
    SectionFacts before, after;
    uint32_t added, removed, lines;
  };
  // Equal things are matched one for one, so two against three gives one added, and a thing that
  // differs in any value counts as one removed and one added. A line changed between the same
  // corners counts once, but a flipped one counts twice, as its old and new directions do not
  // match. With `kWall` on both sides and a door added, the walls pair off and only the door
  // counts.
  const std::vector<Case> cases = {
      {"same", facts({kEttin}, {kWall}), facts({kEttin}, {kWall}), 0, 0, 0},
      {"a third of two alike", facts({kEttin, kEttin}, {}), facts({kEttin, kEttin, kEttin}, {}), 1, 0, 0},
      {"moved", facts({kEttin}, {}), facts({{72, 0, 10030, 0x07E7}}, {}), 1, 1, 0},
      {"other skills", facts({kEttin}, {}), facts({{64, 0, 10030, 0x07E1}}, {}), 1, 1, 0},
      {"other type", facts({kEttin}, {}), facts({{64, 0, 10060, 0x07E7}}, {}), 1, 1, 0},
      {"line's special", facts({}, {kWall}), facts({}, {door}), 0, 0, 1},
      {"line's key", facts({}, {door}), facts({}, {with(door, [](LinePlace& l) { l.args[3] = 2; })}), 0, 0, 1},
      {"line's flags", facts({}, {kWall}), facts({}, {with(kWall, [](LinePlace& l) { l.flags = 0x0004; })}), 0, 0, 1},
      {"line flipped", facts({}, {kWall}), facts({}, {flipped}), 0, 0, 2},
      {"line removed", facts({}, {kWall, flipped}), facts({}, {flipped}), 0, 0, 1},
      {"line added between the same corners", facts({}, {kWall}), facts({}, {kWall, door}), 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    compare::LayoutDifference difference = compare::layoutDifference(c.before, c.after);
    EXPECT_EQ(difference.thingsAdded, c.added);
    EXPECT_EQ(difference.thingsRemoved, c.removed);
    EXPECT_EQ(difference.linesChanged, c.lines);
  }
}

// Sections matched by WAD, marker and place; a removed one stands where it stood.
TEST(CompareRevisionsTest, MatchesByWadOnlyWhenOneSideIsAnArchive) {
  auto section = [](std::string wad, std::string marker, int place) {
    SectionFacts facts;
    facts.wad = std::move(wad);
    facts.marker = std::move(marker);
    facts.section = place;
    return facts;
  };
  // The trailing true is `singleWad`.
  compare::Revision before{{section("a.wad", "MAP01", 1), section("a.wad", "MAP02", 1), section("a.wad", "MAP02", 2)},
                           true};
  // Another WAD name and the maps in reverse order, so a match can rest on neither.
  compare::Revision after{{section("b.wad", "MAP02", 1), section("b.wad", "MAP01", 1)}, true};
  auto kinds = [](const std::vector<compare::Change>& changes) {
    std::string text;
    for (const compare::Change& change : changes) {
      text += (change.kind == compare::ChangeKind::added ? "+" : "-") + change.wad + " " + change.marker + "/" +
              std::to_string(change.section) + " ";
    }
    return text;
  };
  // With a single WAD on both sides the names a.wad and b.wad are ignored, and only the second
  // MAP02 section finds no partner.
  EXPECT_EQ(kinds(compare::compareRevisions(before, after)), "-a.wad MAP02/2 ");
  // One side that is not a single WAD is enough to make the WAD names count. Nothing matches then:
  // three sections are removed and two added, the latter in the order of `after`.
  after.singleWad = false;
  EXPECT_EQ(kinds(compare::compareRevisions(before, after)),
            "-a.wad MAP01/1 -a.wad MAP02/1 -a.wad MAP02/2 +b.wad MAP02/1 +b.wad MAP01/1 ");
}

}  // namespace
