// A picture stays bounded whatever the map: a map of a million things and
// many long lines is drawn in a few tens of MiB, as PNG and as SVG.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "tests/support/e2e_names.h"
#include "tools/wad_builder.h"
#include "tools/wad_builder_map_lumps.h"

namespace {

// A million monsters and 20,000 random lines across the whole map.
void writeHugeMap(const std::string& path) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-32000, 32000);
  std::string things;
  things.reserve(1000000 * 20);
  for (int i = 0; i < 1000000; ++i) {
    wadbuilder::Thing thing;
    thing.x = static_cast<int16_t>(coordinate(random));
    thing.y = static_cast<int16_t>(coordinate(random));
    thing.type = i % 7 == 0 ? 8010 : 10030;
    thing.flags = 0x07E7;
    things += wadbuilder::thingsLump({thing});
  }
  std::string vertexes;
  std::vector<wadbuilder::Linedef> lines;
  for (uint16_t i = 0; i < 40000; ++i) {
    wadbuilder::putU16(vertexes, static_cast<uint16_t>(coordinate(random)));
    wadbuilder::putU16(vertexes, static_cast<uint16_t>(coordinate(random)));
    if (i % 2 == 1) {
      wadbuilder::Linedef line;
      line.v1 = static_cast<uint16_t>(i - 1);
      line.v2 = i;
      line.front = 0xFFFF;
      lines.push_back(line);
    }
  }
  wadbuilder::WadBuilder wad;
  wad.add("MAP01", "");
  wad.add("THINGS", std::move(things));
  wad.add("LINEDEFS", wadbuilder::linedefsLump(lines));
  wad.add("VERTEXES", std::move(vertexes));
  wad.add("BEHAVIOR", wadbuilder::behaviorLump(1));
  wad.writeTo(path);
}

TEST(PictureBounds, AMillionThingMapIsDrawnInUnder64MiBAsPngAndSvg) {
  TempDir dir;
  writeHugeMap(dir.file("HUGE.WAD"));
  for (const char* format : {"png", "svg"}) {
    SCOPED_TRACE(format);
    const std::string pictures = dir.file(std::string("pics-") + format);
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path().string(), "",
                               {"-q", "-s", "1", "--pictures", pictures, "--picture-format", format, "HUGE.WAD"}, 0, 300);
    ASSERT_EQ(run.status, 0) << run.err;
    // A sanitizer's shadow memory and quarantine would swamp the figure, so
    // it is judged in the plain build only; the rest holds in both.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(run.peakKib, 64 * 1024) << "peak " << run.peakKib << " KiB";
#endif
    const std::string picture = pictures + "/HUGE-MAP01-SKILL1." + format;
    ASSERT_TRUE(std::filesystem::exists(picture));
    EXPECT_LT(std::filesystem::file_size(picture), 16u << 20);
    // The things past the bound are counted, in the SVG's own text.
    if (std::string(format) == "svg") {
      const std::string svg = testing_support::readFile(picture);
      EXPECT_NE(svg.find(" things not drawn</text>"), std::string::npos);
      EXPECT_NE(svg.find("THINGS: only the first "), std::string::npos);
    }
  }
}

}  // namespace
