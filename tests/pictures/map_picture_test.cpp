/*
 * Draws maps onto a RecordingCanvas and compares the symbols, lines and texts it keeps with what
 * the census counted for the same map. A WAD goes through collectFrom, which gives each map's
 * geometry together with its census counts; the geometry goes on to drawMapPicture, and small
 * helpers pick one kind or role out of the canvas. Collecting and drawing need the same options,
 * or the two counts have no reason to agree. The later tests check the layout by coordinates:
 * scale, north, title lines and where the map begins.
 */
#include "pictures/map_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "census/skill_groups.h"
#include "census/thing_catalogue.h"
#include "tests/pictures/picture_fixture.h"
#include "pictures/palette.h"
#include "pictures/picture_texts.h"
#include "pictures/recording_canvas.h"

namespace pictures {
namespace {

using census::CatalogueRow;

// The things of a row the census counted in a group.
uint32_t censusRow(const CollectedMap& map, int group, CatalogueRow row) {
  // The census counts by group and slot, so a row's number is the sum over its slots.
  uint32_t total = 0;
  for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) total += map.things.count(group, slot);
  return total;
}

// The things of a kind the census counted in a group.
uint32_t censusKind(const CollectedMap& map, int group, ThingKind kind) {
  uint32_t total = 0;
  // A slot's kind is known only through kindOf, so the slots of all rows are visited and those of
  // the wanted kind are added up.
  for (CatalogueRow row : census::kCatalogueRows) {
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) {
      if (kindOf(slot) == kind) total += map.things.count(group, slot);
    }
  }
  return total;
}

size_t symbolsOf(const RecordingCanvas& canvas, ThingKind kind) {
  // count_if gives a signed number; the cast makes it comparable with the unsigned counts.
  return static_cast<size_t>(std::count_if(canvas.symbols.begin(), canvas.symbols.end(),
                                           [&](const RecordingCanvas::Symbol& s) { return s.symbol.kind == kind; }));
}

// Searches all lines on the canvas, not only mapLines, and keeps the styles in drawing order
// without their places.
std::vector<LineStyle> linesOf(const RecordingCanvas& canvas, LineRole role) {
  std::vector<LineStyle> styles;
  for (const RecordingCanvas::Line& line : canvas.lines) {
    if (line.style.role == role) styles.push_back(line.style);
  }
  return styles;
}

// The WAD name is fixed, and the title test below relies on it. The group picks the one skill that
// is drawn; the counts are handed out only to a caller that passes a place for them.
RecordingCanvas drawn(const CollectedMap& map, const census::ExaminationOptions& options, int group,
                      DrawnCounts* counts = nullptr) {
  RecordingCanvas canvas;
  DrawnCounts drawnCounts = drawMapPicture(canvas, map.geometry, PictureSubject{"ROOMS.WAD", map.name, options, group});
  if (counts != nullptr) *counts = drawnCounts;
  return canvas;
}

TEST(MapPicture, ThingSymbolsAreTheThingsTheCensusCountsForEachOptionAndGroup) {
  const std::string wad = threeRoomWad();
  // The numbers are mode, classes, own class and skills. A skill choice of 7 takes all three
  // groups, 4, 5 and 6 take two each, and 3 takes one, so the five cases make 3 + 2 + 2 + 1 + 2 =
  // 10 pictures.
  const census::ExaminationOptions cases[] = {
      optionsOf(0, 0, 0, 7),  // single, fighter
      optionsOf(1, 3, 1, 4),  // cooperative, fighter and cleric, skills 1 and 2
      optionsOf(2, 6, 2, 5),  // deathmatch, all classes, skills 2 and 3
      optionsOf(1, 2, 2, 3),  // cooperative, mage, skill 3
      optionsOf(1, 4, 0, 6),  // cooperative, cleric and mage, skills 1 and 3
  };
  for (const census::ExaminationOptions& options : cases) {
    std::vector<CollectedMap> maps = collectFrom(wad, options);
    ASSERT_EQ(maps.size(), 1u);
    for (int group = 1; group <= 3; ++group) {
      // Groups outside the skill choice are passed over: with choice 5, group 1 is skipped while 2
      // and 3 are compared.
      if (!census::SkillGroups::chosenBy(options.skillChoice).has(group)) continue;
      SCOPED_TRACE("mode " + std::to_string(options.playerMode) + ", classes " +
                   std::to_string(options.classChoice) + ", group " + std::to_string(group));
      DrawnCounts counts;
      RecordingCanvas canvas = drawn(maps[0], options, group, &counts);
      // The picture is checked in two ways, by the symbols that reached the canvas and by the
      // counts drawMapPicture returns. A thing counted but not drawn, or drawn but not counted,
      // fails one of them.
      for (ThingKind kind : kThingKinds) {
        EXPECT_EQ(symbolsOf(canvas, kind), censusKind(maps[0], group, kind)) << "kind " << kindName(kind);
      }
      for (CatalogueRow row : census::kCatalogueRows) {
        EXPECT_EQ(counts.row(row), censusRow(maps[0], group, row)) << "row " << static_cast<int>(row);
      }
    }
  }
}

// Fixed numbers stand here because a comparison with the census alone would still pass if both
// went wrong in the same way.
TEST(MapPicture, SinglePlayerFighterSeesTheThingsOfHisSkill) {
  std::vector<CollectedMap> maps = collectFrom(threeRoomWad(), optionsOf(0, 0, 0, 7));
  ASSERT_EQ(maps.size(), 1u);
  // Starts, monsters, ammunition, other, items, keys per group.
  const std::array<std::array<size_t, 6>, 3> expected = {{{1, 3, 2, 1, 1, 1}, {1, 2, 2, 1, 1, 1}, {1, 3, 2, 1, 1, 1}}};
  for (int group = 1; group <= 3; ++group) {
    DrawnCounts counts;
    RecordingCanvas canvas = drawn(maps[0], optionsOf(0, 0, 0, 7), group, &counts);
    for (CatalogueRow row : census::kCatalogueRows) {
      // Groups begin at 1 and the table at 0, hence group - 1. The row's own value is the column,
      // which holds only while the rows are numbered from 0 in the order named above: group 2, row
      // 1 gives 2 monsters.
      EXPECT_EQ(counts.row(row), expected[static_cast<size_t>(group - 1)][static_cast<size_t>(row)])
          << "group " << group << ", row " << static_cast<int>(row);
    }
    // The legend shows the same counts.
    ASSERT_GE(canvas.legendEntries.size(), 6u);
    // Entry 1 is the monsters' row: "Monsters 3" for groups 1 and 3, "Monsters 2" for group 2.
    EXPECT_EQ(canvas.legendEntries[1].label, "Monsters " + std::to_string(expected[static_cast<size_t>(group - 1)][1]));
  }
}

TEST(MapPicture, TheLegendTellsCooperativeAndDeathmatchStartsApart) {
  wadbuilder::WadBuilder wad;
  // Starts are the only things placed: types 1 and 2 belong to the first two players, type 11 is a
  // deathmatch start.
  threeRooms().addTo(wad, "MAP01",
                     {thingAt(1, 64, 64, kEverywhere), thingAt(2, 96, 64, kEverywhere), thingAt(11, 128, 64, kEverywhere),
                      thingAt(11, 160, 64, kEverywhere), thingAt(11, 192, 64, kEverywhere)});
  std::vector<CollectedMap> maps = collectFrom(wad.bytes(), optionsOf(1, 6, 0, 1));
  ASSERT_EQ(maps.size(), 1u);
  RecordingCanvas canvas = drawn(maps[0], optionsOf(1, 6, 0, 1), 1);
  // Both sorts share one kind, 2 + 3 = 5 symbols, and the deathmatch starts are drawn although the
  // mode is cooperative. Only the legend's label parts them.
  EXPECT_EQ(symbolsOf(canvas, ThingKind::start), 5u);
  ASSERT_FALSE(canvas.legendEntries.empty());
  EXPECT_EQ(canvas.legendEntries[0].label, "Starts: 2 coop, 3 deathmatch");
}

TEST(MapPicture, CensusLinesAreDrawnInTheirColoursAndMatchTheLineCensus) {
  std::vector<CollectedMap> maps = collectFrom(threeRoomWad(), optionsOf(0, 0, 0, 1));
  ASSERT_EQ(maps.size(), 1u);
  const census::LineCensus& census = maps[0].lines;
  RecordingCanvas canvas = drawn(maps[0], optionsOf(0, 0, 0, 1), 1);

  // The roles checked below add up to this: 6 plain walls, one line each for exit, end, teleporter
  // and crusher, and 2 locked doors.
  EXPECT_EQ(canvas.mapLines().size(), 12u);
  struct Case {
    LineRole role;
    uint32_t censusCount;
  };
  for (Case c : {Case{LineRole::exit, census.exits}, Case{LineRole::end, census.ends},
                 Case{LineRole::teleporter, census.teleporters}, Case{LineRole::crusher, census.crushers}}) {
    std::vector<LineStyle> styles = linesOf(canvas, c.role);
    EXPECT_EQ(styles.size(), c.censusCount) << "role " << static_cast<int>(c.role);
    // Asked for as well as the census count, since two zeros would agree too.
    EXPECT_EQ(styles.size(), 1u) << "role " << static_cast<int>(c.role);
    for (const LineStyle& style : styles) EXPECT_EQ(style.colour, Palette::lineStyle(c.role, 0, false).colour);
  }
  // Exits and ends share one strong colour; teleporters and crushers have others.
  EXPECT_EQ(Palette::lineStyle(LineRole::exit, 0, false).colour, Palette::lineStyle(LineRole::end, 0, false).colour);
  EXPECT_NE(Palette::lineStyle(LineRole::exit, 0, false).colour,
            Palette::lineStyle(LineRole::teleporter, 0, false).colour);
  EXPECT_NE(Palette::lineStyle(LineRole::teleporter, 0, false).colour,
            Palette::lineStyle(LineRole::crusher, 0, false).colour);

  // Locked doors in their key's colour, the key's letter beside; the door
  // naming no key is drawn as a plain wall, as the census counts it nowhere.
  std::set<int> keys;
  for (const LineStyle& style : linesOf(canvas, LineRole::lockedDoor)) {
    keys.insert(style.key);
    EXPECT_EQ(style.colour, Palette::keyColour(style.key));
  }
  std::set<int> censusKeys;
  // lockedKeys is indexed by the key's number, which begins at 1, so entry 0 is not looked at.
  for (int key = 1; key <= census::kKeyCount; ++key) {
    if (census.lockedKeys[static_cast<size_t>(key)]) censusKeys.insert(key);
  }
  EXPECT_EQ(keys, censusKeys);
  EXPECT_EQ(keys, (std::set<int>{2, 4}));
  EXPECT_NE(Palette::keyColour(2), Palette::keyColour(4));
  // A multiset, so that a letter drawn twice for one door would be noticed; the sets of keys above
  // hide repeats.
  std::multiset<std::string> letters;
  for (const RecordingCanvas::Text& text : canvas.texts) {
    if (text.role == TextRole::keyLetter) {
      letters.insert(text.text);
      // Any letter other than "C" is held to the colour of key 4; the comparison after the loop
      // makes sure that the only other one is "F".
      EXPECT_EQ(text.colour, Palette::keyColour(text.text == "C" ? 2 : 4));
    }
  }
  EXPECT_EQ(letters, (std::multiset<std::string>{"C", "F"}));

  EXPECT_EQ(linesOf(canvas, LineRole::oneSided).size(), 6u);
  EXPECT_EQ(linesOf(canvas, LineRole::twoSided).size(), 0u);
  // Dashes are counted across all roles, because a line keeps its role whether it is dashed or
  // not.
  EXPECT_EQ(std::count_if(canvas.lines.begin(), canvas.lines.end(),
                          [](const RecordingCanvas::Line& l) { return l.style.dashed; }),
            4);
  // The census counts 1 mover where the picture dashes 4 lines, so these two numbers are not meant
  // to be equal.
  EXPECT_EQ(census.movers, 1u);
}

TEST(MapPicture, IsFittedToTheMapNorthUp) {
  std::vector<CollectedMap> maps = collectFrom(threeRoomWad(), optionsOf(0, 0, 0, 7));
  ASSERT_EQ(maps.size(), 1u);
  RecordingCanvas canvas = drawn(maps[0], optionsOf(0, 0, 0, 7), 1);
  // Each bound starts at the opposite edge, so the first line moves it. With no lines at all,
  // bottom - top would be minus the picture's height and fail the check on height below.
  double left = kPictureWidth, right = 0, top = kPictureHeight, bottom = 0;
  for (const RecordingCanvas::Line& line : canvas.mapLines()) {
    for (Point p : {line.from, line.to}) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  EXPECT_GT(left, 0);
  EXPECT_LT(right, kPictureWidth);
  EXPECT_GT(top, 0);
  EXPECT_LT(bottom, kPictureHeight);
  // The map is square: it fills most of the picture's height.
  EXPECT_GT(bottom - top, kPictureHeight * 0.75);
  // Equal extents for a square map mean that both axes share one scale.
  EXPECT_NEAR(right - left, bottom - top, 0.5);

  // The key (700, 600) lies north-east of the start (64, 64).
  const RecordingCanvas::Symbol* start = nullptr;
  const RecordingCanvas::Symbol* key = nullptr;
  for (const RecordingCanvas::Symbol& s : canvas.symbols) {
    // The last symbol of a kind wins, which is clear enough here as group 1 has one start and one
    // key. The pointers hold while the canvas is left unchanged.
    if (s.symbol.kind == ThingKind::start) start = &s;
    if (s.symbol.kind == ThingKind::key) key = &s;
  }
  ASSERT_TRUE(start && key);
  EXPECT_GT(key->at.x, start->at.x);
  // Picture y grows downwards, so north is the smaller y.
  EXPECT_LT(key->at.y, start->at.y);
}

TEST(MapPicture, TitleNamesWadMapModeClassesAndSkill) {
  // Choice 5 takes skills 2 and 3, and group 3 is drawn: the subtitle must name the skill of the
  // picture, not all the chosen ones.
  std::vector<CollectedMap> maps = collectFrom(threeRoomWad("E2M3"), optionsOf(1, 3, 1, 5));
  ASSERT_EQ(maps.size(), 1u);
  RecordingCanvas canvas = drawn(maps[0], optionsOf(1, 3, 1, 5), 3);
  std::string title;
  for (const RecordingCanvas::Text& text : canvas.texts) {
    // A line break follows each text, so the comparison also fixes the number of texts and their
    // order: one title, then one subtitle.
    if (text.role == TextRole::title || text.role == TextRole::subtitle) title += text.text + "\n";
  }
  EXPECT_EQ(title,
            "ROOMS.WAD  E2M3\n"
            "Cooperative - Fighter, Cleric (own class Cleric)  -  "
            "Skill 3: BERSERKER and TITAN, CARDINAL PUF and POPE\n");
}

// Under a title of one line the subtitle is one line, even with every class
// and the longest skill names, and the map's part begins where it always did.
TEST(MapPicture, ASubtitleUnderAOneLineTitleKeepsToOneLineAndTheMapItsPlace) {
  const census::ExaminationOptions options = optionsOf(1, 6, 0, 7);
  std::vector<CollectedMap> maps = collectFrom(threeRoomWad(), options);
  ASSERT_EQ(maps.size(), 1u);
  for (int group = 1; group <= 3; ++group) {
    RecordingCanvas canvas = drawn(maps[0], options, group);
    std::vector<double> subtitles;
    for (const RecordingCanvas::Text& text : canvas.texts) {
      if (text.role == TextRole::subtitle) subtitles.push_back(text.at.y);
    }
    // Comparing the whole list checks two things at once: there is one subtitle line, and it
    // stands at 56.
    EXPECT_EQ(subtitles, std::vector<double>{56}) << group;
    double top = 1e9;
    // All lines are taken, not only mapLines, because the grid reaches higher than the map itself.
    for (const RecordingCanvas::Line& line : canvas.lines) top = std::min({top, line.from.y, line.to.y});
    EXPECT_EQ(top, 78) << group;  // the grid's top edge
  }
}

}  // namespace
}  // namespace pictures

namespace pictures {
namespace {

// A WAD name far wider than the picture wraps onto lines that each fit
// (the full width above the legend, the map's beside it), put together
// they are the whole title, and the map begins below them.
TEST(MapPicture, ALongTitleWrapsAndTheMapMovesBelowIt) {
  std::vector<CollectedMap> maps = collectFrom(threeRoomWad(), optionsOf(0, 0, 0, 7));
  ASSERT_EQ(maps.size(), 1u);
  std::string wadName = "ARCHIVE.PK3:";
  // Each round adds 37 characters, so the name comes to 12 + 8 * 37 + 8 = 316. It holds no space,
  // so it can only be wrapped by breaking inside it.
  for (int i = 0; i < 8; ++i) wadName += "MTROP_DOOMSTRUCT_SRC_TEST_RESOURCE_" + std::to_string(i) + "/";
  wadName += "LAST.WAD";
  RecordingCanvas canvas;
  drawMapPicture(canvas, maps[0].geometry, PictureSubject{wadName, maps[0].name, optionsOf(0, 0, 0, 7), 1});
  std::string title;
  double lowest = 0;
  size_t lines = 0;
  for (const RecordingCanvas::Text& text : canvas.texts) {
    if (text.role != TextRole::title && text.role != TextRole::subtitle) continue;
    // The pieces are joined with nothing between them, so a character lost or added at a break
    // would show in the comparison below. Subtitles count as lines but stay out of the title.
    if (text.role == TextRole::title) title += text.text;
    ++lines;
    // Texts above y 84 may use the whole width, lower ones only the 876 beside the legend. Less
    // the margin of 16, a lower line has to end by 860.
    const double room = text.at.y < 84 ? kPictureWidth : 876;
    EXPECT_LE(text.at.x + textWidth(text.text, text.role), room - 16) << text.text;
    lowest = std::max(lowest, text.at.y);
  }
  EXPECT_EQ(title, wadName + "  " + maps[0].name);
  EXPECT_GT(lines, 4u);
  for (const RecordingCanvas::Line& line : canvas.mapLines()) {
    // The higher end of each map line is the one compared, so the whole line lies more than 10
    // below the lowest title or subtitle line.
    EXPECT_GT(std::min(line.from.y, line.to.y), lowest + 10);
  }
}

}  // namespace
}  // namespace pictures
