/*
 * Copies a MAPINFO lump to a text file through the real exporter and compares the file, and what
 * the console showed, with the expected screens. A shared helper runs the copy in a temporary
 * folder, and the tests vary only the lump: one too big for a single read, one cut off by the end
 * of the file.
 */
#include "export/copy_map_info.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/lump_fixture.h"
#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tests/support/scripted_console.h"

namespace {

using testing_support::LumpFixture;

struct CopyRun {
  std::string textFile;
  std::string screen;
};

// The file is read while the writer is still alive, so the exporter must have its output on disk
// by the time it returns. The display name has to match the one given to the expected screen.
CopyRun copied(LumpFixture& fixture) {
  testing_support::TempDir folder;
  testing_support::ScriptedConsole console;
  console::Dialogue dialogue(console);
  platform::ReportWriter writer;
  fixture.context.displayName = "BIG.WAD";
  exporter::copyMapInfo(dialogue, fixture.reader, fixture.context, writer, folder.file("MI.TXT"));
  return {testing_support::readFile(folder.file("MI.TXT")), console.transcript};
}

TEST(CopyMapInfo, ALumpLargerThanOneReadIsCopiedWhole) {
  // The reader hands a lump over 256 KiB at a time; every byte value appears.
  std::string lump;
  // 7 shares no factor with 256, so each run of 256 bytes holds every value once. The length needs
  // two full reads and a third of 88 KiB and 7 bytes.
  for (size_t i = 0; i < 600 * 1024 + 7; ++i) lump += static_cast<char>(i * 7 % 256);
  LumpFixture fixture(lump, "MAPINFO");
  CopyRun run = copied(fixture);
  // EXPECT_TRUE keeps a failure from printing two texts of over 600 KiB.
  EXPECT_TRUE(run.textFile == screens::mapInfoCopy("BIG.WAD", lump)) << "the copy differs";
  EXPECT_EQ(run.screen, "");
}

TEST(CopyMapInfo, ALumpPastTheEndIsCopiedAsFarAsTheFileGoesWithAWarning) {
  LumpFixture fixture("map 1\r\n", "MAPINFO", 100);
  CopyRun run = copied(fixture);
  // The bytes that do exist are copied and nothing is padded; the shortfall shows only on the
  // screen, not in the text file.
  EXPECT_EQ(run.textFile, screens::mapInfoCopy("BIG.WAD", "map 1\r\n"));
  EXPECT_EQ(run.screen, "DAMAGED LUMP MAPINFO -- READ ONLY AS FAR AS THE FILE GOES\n");
}

}  // namespace
