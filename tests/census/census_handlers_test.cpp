/*
 * Runs the census handlers over WADs built in memory and checks the two things they produce, the
 * bytes of the report file and the console transcript. The fixture owns the reader, writer,
 * options and counts, and walk passes them through one complete reading of a WAD. One test follows
 * two maps through their lumps to check order and fresh counts; the other gives a lump a directory
 * size far beyond the end of the file.
 */
#include "census/census_handlers.h"

#include <gtest/gtest.h>

#include "tests/support/map_records.h"
#include "tests/support/program_run.h"
#include "tests/support/scripted_console.h"
#include "tools/wad_builder.h"
#include "console/dialogue.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace census {
namespace {

using testing_support::line;
using testing_support::readFile;
using testing_support::thing;
using wadbuilder::Linedef;
using wadbuilder::Sector;
using wadbuilder::Thing;

class CensusHandlersTest : public testing::Test {
 protected:
  CensusHandlersTest() : dialogue(console) {
    options.skillChoice = 1;
    context.displayName = "MYMAPS.WAD";
  }

  // The header is read before the walk because the directory is found through it. Closing the
  // reader at the end lets a test open the same bytes again.
  void walk(const wadbuilder::WadBuilder& wad) {
    reader.openSource(platform::makeMemorySource(wad.bytes()));
    context.header = reader.readHeader();
    reader.walk(context, censusHandlers(dialogue, writer, report, options, things, lines));
    reader.close();
  }

  testing_support::TempDir folder;
  // Members are initialised in the order declared, so folder must stay above report, and console
  // above dialogue, which is built on it.
  std::string report = folder.file("REPORT.TXT");
  platform::ReportWriter writer;
  testing_support::ScriptedConsole console;
  console::Dialogue dialogue;
  wad::WadReader reader;
  wad::WadContext context;
  ExaminationOptions options;
  ThingCensus things;
  LineCensus lines;
};

TEST_F(CensusHandlersTest, EveryLumpOfInterestInDirectoryOrder) {
  wadbuilder::WadBuilder wad;
  wad.add("MAP01", "")
      .add("THINGS", wadbuilder::thingsLump({thing(10030), thing(8031)}))
      .add("LINEDEFS", wadbuilder::linedefsLump({line(74), line(13, 2)}))
      .add("SECTORS", wadbuilder::sectorsLump({Sector{.special = 201}}))
      .add("REJECT", std::string(5, '\0'))
      .add("BEHAVIOR", "")
      .add("MAPINFO", "map 1 \"A\"\n")
      .add("MAP02", "")
      .add("THINGS", wadbuilder::thingsLump({thing(10060)}))
      .add("BEHAVIOR", "")
      .add(std::string(8, '\0'), "");
  walk(wad);

  std::string bytes = readFile(report);
  const std::string sections[] = {
      "\r\n\r\n\r\n\r\n\r\n& MYMAPS.WAD\r\n MAP01\r\n",
      "KEYS : C\r\nHEALTH IN % =  0         ARMOR #  0     \r\n",
      "EXITS :  1       ENDS :   0       CRUSHERS :  0       TELEPORTERS :  0  \r\nDOORS : C\r\n"
      "MOVERS :  1     \r\nREJECT HAS  5      BYTES \r\nMAPINFO lump for MYMAPS.WAD\r\n",
      // The second map: one line end only, and its own counts from zero.
      "\r\n\r\n& MYMAPS.WAD\r\n MAP02\r\n",
      " 0   1   0   0",
      "KEYS :\r\n",
  };
  // Each search starts behind the previous match, so the pieces must come in this order without
  // overlapping, though other text may lie between them. What remains after the last one is then
  // compared whole.
  size_t at = 0;
  for (const std::string& section : sections) {
    size_t found = bytes.find(section, at);
    ASSERT_NE(found, std::string::npos) << "missing after byte " << at << ": " << section;
    at = found + section.size();
  }
  EXPECT_EQ(bytes.substr(at), "HEALTH IN % =  0         ARMOR #  0     \r\n");

  // Each name line follows its own lump's output; the NUL name shows nothing.
  const std::string& shown = console.transcript;
  size_t keys = shown.find("KEYS: C\nTHINGS  \nLINEDEFS\nSECTORS \nREJECT  \nBEHAVIOR\nMAPINFO \nMAP02   \n\n\n& MYMAPS.WAD\n");
  EXPECT_NE(keys, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(0, 8), "MAP01   ");
  // The 24 characters are 6 for the keys line and 9 for each name line, a name padded to eight and
  // its line feed. Ending here shows that the NUL name printed nothing.
  EXPECT_EQ(shown.substr(shown.size() - 24), "KEYS:\nTHINGS  \nBEHAVIOR\n");
}

TEST_F(CensusHandlersTest, ALumpPastTheEndOfTheFileIsWarnedOfFirst) {
  std::string lump = wadbuilder::thingsLump({thing(9002)});
  wadbuilder::WadBuilder wad;
  // The lump's bytes are really there, at offset 12 right behind the WAD header since MAP03 is
  // empty; only the size of 1000000 is false.
  wad.add("MAP03", "")
      .addEntry({.name = "THINGS", .bytes = lump, .overrideEntry = true, .entryOffset = 12, .entrySize = 1000000})
      .add("BEHAVIOR", "");
  walk(wad);

  // The expected warning comes from warnIfTruncated itself on a second console, so the test fixes
  // its place in the output and not its wording.
  testing_support::ScriptedConsole expected;
  console::Dialogue expectedDialogue(expected);
  wad::DirectoryEntry entry{12, 1000000, wad::lumpName("THINGS")};
  reader.openSource(platform::makeMemorySource(wad.bytes()));
  console::warnIfTruncated(expectedDialogue, reader, entry);
  // An empty warning would let the comparison below pass without showing anything.
  ASSERT_FALSE(expected.transcript.empty());
  // The lengths are 9 for the padded map name with its line feed, then the warning, then 3 for two
  // line feeds and the "&" that opens the section.
  EXPECT_EQ(console.transcript.substr(0, 9 + expected.transcript.size() + 3),
            "MAP03   \n" + expected.transcript + "\n\n&");
  EXPECT_NE(readFile(report).find("\r\n 1  0  0"), std::string::npos);  // the YR that lies in the file
}

}  // namespace
}  // namespace census
