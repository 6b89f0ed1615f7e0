// The batch over a command line's inputs: what each FILE is taken for, in
// which order an archive's entries come and under which names, the status
// line's count, and the warnings.
#include "cli/input_batch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/zip_fixture.h"
#include "tools/wad_builder.h"

namespace {

using testing_support::ArchiveEntry;
using testing_support::TempDir;
using testing_support::writeFile;
using testing_support::writeZip;

// A tiny WAD whose first lump's name tells the WADs apart.
std::string wadNamed(const std::string& lump) { return wadbuilder::WadBuilder().add(lump, "x").bytes(); }

// What the examinations were handed, one line each.
struct Log {
  // Kept in the order of the calls, so one comparison with an expected list checks both what was
  // handed over and in which order.
  std::vector<std::string> lines;
};

// Reads the whole source and takes the lump's name from the final directory entry. The name fills
// the last 8 of the entry's 16 bytes, and only 4 characters are taken, so the fixtures' lump names
// must be exactly four letters long.
std::string firstLumpName(platform::ByteSource& source) {
  std::string bytes(source.length(), '\0');
  source.readAt(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  // The directory of a one-lump WAD built above is its last 16 bytes.
  return bytes.size() >= 16 ? std::string(bytes.data() + bytes.size() - 8, 4) : "";
}

// Builds callbacks that write into the caller's log by reference, so the log must outlive the
// batch's run. With `texts` false, `mapInfoText` stays unset, as for a program that has no use for
// MAPINFO texts.
cli::Examination logged(Log& log, bool texts) {
  cli::Examination examination;
  examination.wad = [&log](const wad::WadChoice& choice) {
    log.lines.push_back("wad " + choice.path + " as " + choice.displayName +
                        (choice.source ? " holding " + firstLumpName(*choice.source) : "") +
                        (choice.archiveMapInfo ? " with MAPINFO" : ""));
    // A WAD not read from bytes at hand is missing here.
    if (!choice.source) return console::WadOutcome{console::ExamResult::missing, console::WadFault::missing, "GONE"};
    // A default outcome counts as success: a run whose examinations all return it can still give
    // true.
    return console::WadOutcome{};
  };
  if (texts) {
    examination.mapInfoText = [&log](const std::string& displayName, std::shared_ptr<platform::ByteSource> text) {
      std::string bytes(text->length(), '\0');
      text->readAt(0, std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
      log.lines.push_back("text as " + displayName + ": " + bytes);
    };
  }
  return examination;
}

class InputBatchTest : public testing::Test {
 protected:
  // Runs before each test, so each gets its own directory. The names mix upper and lower case on
  // purpose, since the tests expect display names with the archive's part in capitals and the
  // entry's part unchanged.
  void SetUp() override {
    writeZip(dir_.file("Maps.pk3"), {{"MAPINFO.txt", "map 1 \"ONE\""},
                                     {"maps/a.wad", wadNamed("AAAA")},
                                     {"maps/readme.txt", "not examined"},
                                     {"sub/MapInfo.hexen", "map 2 \"TWO\""},
                                     {"maps/B.WAD", wadNamed("BBBB"), true}});
    writeZip(dir_.file("plain.zip"), {{"maps/c.wad", wadNamed("CCCC")}});
    writeFile(dir_.file("d.wad"), wadNamed("DDDD"));
    // A WAD by its content, whatever its name says: an archive named like a WAD.
    writeZip(dir_.file("zipped.wad"), {{"e.wad", wadNamed("EEEE")}});
    // Its name alone makes it an archive for the batch, which is the reverse of zipped.wad, where
    // the content decides.
    writeFile(dir_.file("fake.pk3"), "not a ZIP archive");
  }
  std::string file(const std::string& name) const { return dir_.file(name); }

  TempDir dir_;
};

TEST_F(InputBatchTest, ArchivesGiveTheirWadsAndTextsInTheArchivesOrder) {
  // The second round leaves the text callback out: the text lines vanish, but the WADs of Maps.pk3
  // must still be marked as having a MAPINFO.
  for (bool texts : {true, false}) {
    Log log;
    std::ostringstream err;
    cli::InputBatch batch("MAPCENSUS", err, false);
    std::vector<cli::InputName> inputs = {{false, file("Maps.pk3")}, {false, file("plain.zip")},
                                          {false, file("d.wad")},    {false, file("zipped.wad")},
                                          {false, file("fake.pk3")}, {false, file("gone.wad")}};
    // False because two inputs fail, fake.pk3 and gone.wad; the failure of the fifth must not keep
    // the sixth from being examined.
    EXPECT_FALSE(batch.run(inputs, logged(log, texts)));
    std::vector<std::string> expected;
    if (texts) expected.push_back("text as MAPS.PK3: map 1 \"ONE\"");
    expected.push_back("wad " + file("Maps.pk3") + ":maps/a.wad as MAPS.PK3:maps/a.wad holding AAAA with MAPINFO");
    if (texts) expected.push_back("text as MAPS.PK3: map 2 \"TWO\"");
    expected.push_back("wad " + file("Maps.pk3") + ":maps/B.WAD as MAPS.PK3:maps/B.WAD holding BBBB with MAPINFO");
    expected.push_back("wad " + file("plain.zip") + ":maps/c.wad as PLAIN.ZIP:maps/c.wad holding CCCC");
    expected.push_back("wad " + file("d.wad") + " as D.WAD holding DDDD");
    expected.push_back("wad " + file("zipped.wad") + ":e.wad as ZIPPED.WAD:e.wad holding EEEE");
    // A missing file goes to the walk, which finds out why.
    expected.push_back("wad " + file("gone.wad") + " as GONE.WAD");
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(err.str(), "MAPCENSUS: " + file("fake.pk3") + ": DAMAGED ARCHIVE -- NOT A ZIP ARCHIVE\n" +
                             "MAPCENSUS: " + file("gone.wad") + ": GONE\n");
  }
}

TEST_F(InputBatchTest, DamagedEntriesAndArchivesAreOneLineEachAndTheRestGoesOn) {
  // With the bound of 4096 bytes set below, the 5000 bytes of padding or text push two entries
  // over it, while small.wad stays under.
  writeZip(file("bound.pk3"), {{"maps/big.wad", wadNamed("BIGG") + std::string(5000, '\0')},
                               {"maps/empty.wad", ""},
                               {"MAPINFO", std::string(5000, 'm')},
                               {"maps/small.wad", wadNamed("SMAL")}});
  std::string cut = testing_support::readFile(file("plain.zip"));
  // A ZIP's end record takes at least 22 bytes at the end of the file, so dropping 10 leaves it
  // incomplete.
  writeFile(file("cut.pk3"), cut.substr(0, cut.size() - 10));
  Log log;
  std::ostringstream err;
  // The last argument is the unpacking bound in bytes, the number the messages repeat.
  cli::InputBatch batch("LUMPSIFT", err, false, {}, 4096);
  EXPECT_FALSE(
      batch.run({{false, file("bound.pk3")}, {false, file("cut.pk3")}, {false, file("d.wad")}}, logged(log, true)));
  // Neither refused entry nor the empty WAD reaches a callback. small.wad is still marked with
  // MAPINFO although that text could not be unpacked: the mark rests on the entry being there, not
  // on its content.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "wad " + file("bound.pk3") + ":maps/small.wad as BOUND.PK3:maps/small.wad holding SMAL with MAPINFO",
                "wad " + file("d.wad") + " as D.WAD holding DDDD"}));
  EXPECT_EQ(
      err.str(),
      "LUMPSIFT: " + file("bound.pk3") + ":maps/big.wad: DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 4096 BYTES)\n" +
          "LUMPSIFT: " + file("bound.pk3") + ":maps/empty.wad: DAMAGED FILE -- TOO SHORT FOR A WAD HEADER\n" +
          "LUMPSIFT: " + file("bound.pk3") + ":MAPINFO: DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 4096 BYTES)\n" +
          "LUMPSIFT: " + file("cut.pk3") + ": DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND\n");
}

TEST_F(InputBatchTest, TheStatusLineCountsAnArchivesWadsAndWarningsNameTheWad) {
  std::ostringstream err;
  cli::InputBatch batch("MAPCENSUS", err, true);
  cli::Examination examination;
  // The callback captures the batch and warns while its WAD is being examined; it passes only the
  // message, and the batch puts the program's and the WAD's names before it.
  examination.wad = [&batch](const wad::WadChoice& choice) {
    if (choice.displayName == "MAPS.PK3:maps/B.WAD")
      batch.warn("DAMAGED LUMP THINGS -- READ ONLY AS FAR AS THE FILE GOES");
    return console::WadOutcome{};
  };
  // A warning alone does not make the run fail.
  EXPECT_TRUE(batch.run({{false, file("Maps.pk3")}, {false, file("d.wad")}}, examination));
  // Back to the first column, then erase to the end of the line.
  const std::string clear = "\r\x1b[K";
  // The total of 3 is two WADs in Maps.pk3 plus d.wad, known before the first is shown; the
  // archive's texts are not counted. The status is erased before the warning is printed, so that
  // the two never share a line, and once more at the end.
  EXPECT_EQ(err.str(),
            "\r[1/3] MAPS.PK3:maps/a.wad\x1b[K"
            "\r[2/3] MAPS.PK3:maps/B.WAD\x1b[K" +
                clear + "MAPCENSUS: MAPS.PK3:maps/B.WAD: DAMAGED LUMP THINGS -- READ ONLY AS FAR AS THE FILE GOES\n" +
                "\r[3/3] D.WAD\x1b[K" + clear);
}

}  // namespace
