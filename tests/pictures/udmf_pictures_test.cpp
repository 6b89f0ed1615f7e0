// UDMF maps get the pictures of their binary form: the same shapes handed
// to the drawing code, from the walk's TEXTMAP through the census's tally.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "census/skill_groups.h"
#include "census/thing_catalogue.h"
#include "pictures/map_picture.h"
#include "pictures/recording_canvas.h"
#include "tests/pictures/picture_fixture.h"
#include "tests/support/program_run.h"
#include "tools/udmf_conversion.h"

namespace pictures {
namespace {

// Every shape of a picture as one line of text, in the order drawn.
std::string shapesOf(const CollectedMap& map, const census::ExaminationOptions& options, int group) {
  RecordingCanvas canvas;
  DrawnCounts drawn = drawMapPicture(canvas, map.geometry, PictureSubject{"ROOMS.WAD", map.name, options, group});
  std::ostringstream out;
  // Seventeen significant digits are enough to tell any two doubles apart, so coordinates that
  // differ slightly cannot round to the same text.
  out.precision(17);
  for (const RecordingCanvas::Line& line : canvas.lines) {
    const LineStyle& s = line.style;
    out << "line " << line.from.x << "," << line.from.y << " " << line.to.x << "," << line.to.y << " role "
        << static_cast<int>(s.role) << " key " << s.key << " dashed " << s.dashed << " width " << s.width << "\n";
  }
  for (const RecordingCanvas::Symbol& symbol : canvas.symbols) {
    out << "symbol " << symbol.at.x << "," << symbol.at.y << " kind " << static_cast<int>(symbol.symbol.kind) << " key "
        << symbol.symbol.key << " mark " << static_cast<int>(symbol.symbol.mark) << "\n";
  }
  for (const RecordingCanvas::Text& text : canvas.texts) {
    out << "text " << text.at.x << "," << text.at.y << " " << static_cast<int>(text.role) << " " << text.text << "\n";
  }
  for (const LegendEntry& entry : canvas.legendEntries) out << "legend " << entry.label << "\n";
  // The counts that the drawing returns join the text, so two pictures compare equal only when
  // these agree as well as the shapes.
  for (uint32_t n : drawn.lines) out << "lines drawn " << n << "\n";
  return out.str();
}

// The census's numbers of a collected map, every slot of every group.
std::vector<uint32_t> countsOf(const CollectedMap& map) {
  std::vector<uint32_t> counts;
  // The nesting fixes the order as group, row, slot, so equal positions in two results stand for
  // the same count and the vectors can be compared directly.
  for (int group = 1; group <= 3; ++group) {
    for (census::CatalogueRow row : census::kCatalogueRows) {
      for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) counts.push_back(map.things.count(group, slot));
    }
  }
  return counts;
}

// Converts the WAD, collects both forms with the same options and compares them map by map. A
// failed ASSERT only returns from this function, so the calling test still goes on to its next
// WAD; `what` tells in the message which one failed.
void expectSamePictures(const std::string& what, const std::string& binaryWad) {
  const std::string udmfWad = wadbuilder::udmfWadOf(binaryWad);
  // Without this check, a conversion that left the maps binary would compare them with themselves
  // and pass.
  ASSERT_NE(udmfWad.find("namespace"), std::string::npos) << what;
  for (const census::ExaminationOptions& options : {optionsOf(1, 3, 1, 7), optionsOf(0, 2, 2, 6)}) {
    std::vector<CollectedMap> binary = collectFrom(binaryWad, options);
    std::vector<CollectedMap> udmf = collectFrom(udmfWad, options);
    // An empty list would skip the loop below and pass unnoticed, and the equal sizes let one
    // index serve both lists.
    ASSERT_FALSE(binary.empty()) << what;
    ASSERT_EQ(udmf.size(), binary.size()) << what;
    for (size_t m = 0; m < binary.size(); ++m) {
      SCOPED_TRACE(what + " " + binary[m].name);
      EXPECT_EQ(udmf[m].name, binary[m].name);
      EXPECT_EQ(udmf[m].geometry.notes, binary[m].geometry.notes);
      EXPECT_EQ(countsOf(udmf[m]), countsOf(binary[m]));
      EXPECT_EQ(udmf[m].lines.exits, binary[m].lines.exits);
      EXPECT_EQ(udmf[m].lines.movers, binary[m].lines.movers);
      for (int group = 1; group <= 3; ++group) {
        // Groups outside the skill choice are not drawn, though countsOf has already compared
        // their counts.
        if (!census::SkillGroups::chosenBy(options.skillChoice).has(group)) continue;
        std::string shapes = shapesOf(binary[m], options, group);
        // Two pictures without symbols would also be equal, so at least one is required.
        EXPECT_NE(shapes.find("symbol "), std::string::npos);
        EXPECT_EQ(shapesOf(udmf[m], options, group), shapes) << "group " << group;
      }
    }
  }
}

TEST(UdmfPictures, AConvertedMapDrawsTheSameShapesAsItsBinaryForm) {
  expectSamePictures("three rooms", threeRoomWad());
  for (const char* sample : {"HEXSAMPL.WAD", "HEXSMALL.WAD", "HEXKEEP.WAD"}) {
    expectSamePictures(sample, testing_support::readFile(std::string(SAMPLES_DIR) + "/" + sample));
  }
}

TEST(UdmfPictures, ATextmapMapIsNamedByItsMarkerAndOneOfAnotherGameGivesNothing) {
  auto textmap = [](const std::string& space) {
    return "namespace = \"" + space + "\";\nvertex { x = 0.0; y = 0.0; }\nvertex { x = 64.0; y = 0.0; }\n"
           "linedef { v1 = 0; v2 = 1; special = 74; sidefront = 0; }\nsidedef { sector = 0; }\n"
           "sector { special = 201; }\n"
           "thing { type = 10030; x = 32.0; y = 32.0; skill1 = true; class1 = true; single = true; }\n";
  };
  // Three maps go in and two come out: the one in the Heretic namespace is left out, so MAP03
  // follows 64DM3 directly.
  wadbuilder::WadBuilder wad;
  wad.add("64DM3", "").add("TEXTMAP", textmap("hexen")).add("ENDMAP", "");
  wad.add("MAP02", "").add("TEXTMAP", textmap("Heretic")).add("ENDMAP", "");
  wad.add("MAP03", "").add("TEXTMAP", textmap("ZDoom").substr(0, 60)).add("ENDMAP", "");
  std::vector<CollectedMap> maps = collectFrom(wad.bytes(), optionsOf(0, 0, 0, 1));
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].name, "64DM3");
  EXPECT_EQ(maps[0].lines.exits, 1u);
  EXPECT_EQ(maps[0].lines.movers, 1u);
  ASSERT_EQ(maps[0].geometry.things.size(), 1u);
  EXPECT_TRUE(maps[0].geometry.notes.empty());
  EXPECT_EQ(maps[1].name, "MAP03");
  EXPECT_EQ(maps[1].geometry.vertexes.size(), 1u);
  EXPECT_EQ(maps[1].geometry.notes.front(), "TEXTMAP: syntax error at line 3: drawn as far as it goes");
}

}  // namespace
}  // namespace pictures
