// The map page and the line views on a scripted console: counts too wide for
// their columns, marker lines, and lumps that run past the end of the file.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/map_records.h"
#include "tests/support/scripted_console.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"
#include "viewer/line_sector_view.h"
#include "viewer/map_page_view.h"
#include "console/dialogue.h"
#include "wad/wad_reader.h"

namespace {

using namespace screens;
using census::ExaminationOptions;
using testing_support::ScriptedConsole;
using testing_support::thing;
using wadbuilder::Thing;

// A memory WAD holding `lump` after a 12-byte header, as the entry `name`; a
// `claimedSize` lets the entry reach past the end of the file. `answers` are
// the console's input lines.
struct PageFixture {
  ScriptedConsole console;
  console::Dialogue dialogue{console};
  wad::WadReader reader;
  wad::WadContext context;

  PageFixture(const std::string& lump, const std::string& name, uint32_t claimedSize = 0,
              std::vector<std::string> answers = {})
      : console(std::move(answers)) {
    reader.openSource(platform::makeMemorySource("PWAD" + std::string(8, '\0') + lump));
    context.displayName = "BIG.WAD";
    context.entry = {12, claimedSize > 0 ? claimedSize : static_cast<uint32_t>(lump.size()),
                     wad::lumpName(name)};
  }
};

ExaminationOptions singleFighter(int16_t skillChoice) {
  ExaminationOptions options;
  options.skillChoice = skillChoice;
  return options;
}

std::vector<Thing> repeated(uint16_t type, size_t count) { return std::vector<Thing>(count, thing(type)); }

TEST(MapPageView, WideCountsKeepTheirLastDigitsInTheirColumns) {
  std::vector<Thing> things = repeated(10030, 10000);  // ETT: four wide
  for (const auto& [type, count] : {std::pair<uint16_t, size_t>{10090, 12345},  // SPK, the last monster column
                                    {9002, 1000},                                // YR: three wide
                                    {9021, 123},                                 // C4, the last three-wide column
                                    {8104, 1000},                                // XMR: four wide
                                    {82, 1000}}) {                               // QFL
    std::vector<Thing> more = repeated(type, count);
    things.insert(things.end(), more.begin(), more.end());
  }
  PageFixture fixture(wadbuilder::thingsLump(things), "THINGS");
  fixture.context.marker = {2, 5, 0};
  census::ThingCensus census;
  viewer::MapPageView::show(fixture.dialogue, fixture.reader, fixture.context, singleFighter(1), census);
  EXPECT_EQ(fixture.console.transcript,
            "<CLS>"
            "& BIG.WAD\n"
            "E2M5\n"
            "SKILL:  SQUIRE and KNIGHT\n" +
                kNoStarts + kPageMonsters +
                "0000 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  2345\n" + kPageAmmo +
                kZeroWideRow + kPageOther +
                " 0  1000 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n" + kPageItems +
                "000 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 1231000\n"
                "KEYS :\n"
                "HEALTH IN %  25000       ARMOR #  0 \n");
  EXPECT_EQ(census.counts, census::ThingCensus().counts);
}

TEST(MapPageView, DamagedLumpWarnsBeforeItsLines) {
  const std::string warning = "DAMAGED LUMP %s -- READ ONLY AS FAR AS THE FILE GOES\n";
  auto warningFor = [&](const std::string& name) {
    std::string text = warning;
    return text.replace(text.find("%s"), 2, name);
  };
  // THINGS: one whole record inside the file, the entry claims two; the
  // warning stands on every page, below the clear that would wipe it away.
  PageFixture things(wadbuilder::thingsLump({Thing{.type = 1, .flags = 0x07E7}}), "THINGS", 40, {""});
  census::ThingCensus census;
  viewer::MapPageView::show(things.dialogue, things.reader, things.context, singleFighter(4), census);
  const std::string body = "COOP STARTS: 1:  1  2:  0  3:  0  4:  0  DEATHMATCH STARTS  0 \n" + kPageMonsters +
                           kZeroWideRow + kPageAmmo + kZeroWideRow + kPageOther + kZeroWideRow +
                           kPageItems + kZeroItemRow + "KEYS :\nHEALTH IN %  0       ARMOR #  0 \n";
  EXPECT_EQ(things.console.transcript, "<CLS>" + warningFor("THINGS") + "& BIG.WAD\nSKILL:  SQUIRE and KNIGHT\n" +
                                           body + "<enter>? \n<CLS>" + warningFor("THINGS") +
                                           "& BIG.WAD\nSKILL:  WARRIOR\n" + body);

  census::LineCensus lines;
  PageFixture linedefs(wadbuilder::linedefsLump({wadbuilder::Linedef{.special = 75}}), "LINEDEFS", 32);
  viewer::showLinedefs(linedefs.dialogue, linedefs.reader, linedefs.context.entry, lines);
  EXPECT_EQ(linedefs.console.transcript,
            warningFor("LINEDEFS") + "EXITS :  0       ENDS :  1       CRUSHERS :  0       TELEPORTERS :  0 \n"
                                     "DOORS :\n");

  PageFixture sectors(wadbuilder::sectorsLump({wadbuilder::Sector{.special = 224}}), "SECTORS", 52);
  viewer::showSectors(sectors.dialogue, sectors.reader, sectors.context.entry, lines);
  EXPECT_EQ(sectors.console.transcript, warningFor("SECTORS") + "MOVERS :  1 \n");
}

}  // namespace
