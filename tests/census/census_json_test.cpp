// The JSON lines are written as they go; they must read as the JSON library
// would write the same values.
#include "rendering/census_json.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "census/map_census.h"
#include "census/thing_catalogue.h"
#include "census/thing_filter.h"

namespace {

using Json = nlohmann::ordered_json;

std::string libraryText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

TEST(CensusJson, EachLineIsWhatTheLibraryWritesOfItsValues) {
  census::WadCensus wad;
  // Quotes, backslashes, control bytes, DEL, UTF-8 and bytes that are not UTF-8.
  wad.path = std::string("maps/x\xff\xfe\"q\\\x01\x7f\xc3\xa9\xe2\x82.wad");
  wad.displayName = "\tTAB.WAD";
  wad.options.playerMode = 1;
  wad.options.classChoice = 6;
  wad.options.skillChoice = 7;
  wad.hasMapinfo = true;
  wad.notHexenMaps = {"M\x01", std::string("M\x01\xff"), "\xe2\x82\xac"};

  census::MapCensus withLines;
  withLines.marker.name = "MAP07";
  withLines.marker.mapNumber = 7;
  const census::ThingSelection selection = census::ThingFilter::selectionFor(wad.options);
  for (uint16_t type : {10030, 10030, 8010, 1, 2, 3, 4, 81, 30}) withLines.things.tally({type, 0x07e7}, selection);
  withLines.things.unknown[0] = {{64000, 1}};
  withLines.things.unknown[1] = {{7, 1}, {900, 3}};
  withLines.lines.emplace();
  withLines.lines->exits = 2;
  withLines.lines->lockedKeys[3] = true;
  withLines.movers = 4;
  withLines.rejectSize = 0;
  census::MapCensus bare;
  bare.marker.name = std::string("\"ODD\x7f");
  bare.section = 2;
  wad.maps = {withLines, bare};

  std::istringstream lines(rendering::censusJsonLines(wad));
  std::string line;
  for (const census::MapCensus& map : wad.maps) {
    ASSERT_TRUE(std::getline(lines, line));
    const Json parsed = Json::parse(line);
    // Read back and written by the library, the line is itself: the same
    // escapes, numbers and key order, and no key twice.
    EXPECT_EQ(libraryText(parsed), line);
    EXPECT_EQ(parsed, rendering::mapCensusJson(wad, map));
    EXPECT_EQ(libraryText(parsed["file"]), libraryText(Json(wad.path)));
    EXPECT_EQ(libraryText(parsed["marker"]), libraryText(Json(map.marker.name)));
    EXPECT_EQ(parsed["not_hexen_maps"].size(), 3u);
  }
  EXPECT_FALSE(std::getline(lines, line));

  const Json first = rendering::mapCensusJson(wad, withLines);
  EXPECT_EQ(first["exits"], 2);
  EXPECT_EQ(first["locked_door_keys"].size(), 1u);
  EXPECT_EQ(first["skills"].size(), 3u);
  EXPECT_EQ(first["skills"][0]["unknown_types"], (Json{{"64000", 1}}));
  EXPECT_EQ(first["skills"][1]["unknown_types"], (Json{{"7", 1}, {"900", 3}}));
  EXPECT_FALSE(first["skills"][0]["types"].empty());
  const Json second = rendering::mapCensusJson(wad, bare);
  for (const char* field : {"exits", "ends", "crushers", "teleporters", "locked_door_keys", "movers", "reject_size"}) {
    EXPECT_TRUE(second[field].is_null()) << field;
  }
}

// `types` gathers the counts of four rows under their headings: a heading
// in two places would be written twice.
TEST(CensusJson, NoHeadingOfTheCountedRowsIsUsedTwice) {
  std::set<std::string_view> headings;
  for (census::CatalogueRow row :
       {census::CatalogueRow::monsters, census::CatalogueRow::ammo, census::CatalogueRow::other,
        census::CatalogueRow::items}) {
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) {
      EXPECT_TRUE(headings.insert(slot.heading).second) << slot.heading;
    }
  }
}

}  // namespace
