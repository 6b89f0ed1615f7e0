// PK3 and ZIP archives named on the command line of the three programs, end
// to end: an archive is examined as the WADs it holds, so its census, its
// report and its MAPINFO copies are those of the same WADs named one by one,
// under the archive's names; damaged archives and entries are one line each.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"
#include "tools/wad_builder.h"

namespace {

const std::string kSamples = SAMPLES_DIR;
const std::string kMapInfoText = "map 1 \"WINNOWING HALL\"\r\nsky1 SKY2 0\r\n";
const std::vector<std::string> kOptions = {"-m", "c", "-c", "fc", "--own", "c", "-s", "7"};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::vector<std::string> withOptions(std::vector<std::string> more) {
  std::vector<std::string> args = kOptions;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The samples beside archives built from them: TEST.PK3 holds, in this
// order, a MAPINFO text, the HEXSAMPL sample as maps/MAP01.wad, a text that
// is neither, HEXSMALL stored as maps/E1.WAD, and HEXSAMPL again padded past
// the size that is unpacked into memory, so it goes through a temporary file.
class ArchiveDir {
 public:
  ArchiveDir() {
    for (const char* name : {"HEXSAMPL.WAD", "HEXSMALL.WAD"}) {
      std::filesystem::copy_file(kSamples + "/" + name, dir_.file(name));
    }
    sampl_ = readFile(dir_.file("HEXSAMPL.WAD"));
    small_ = readFile(dir_.file("HEXSMALL.WAD"));
    writeFile(dir_.file("PADDED.WAD"), padded());
    writeZip(dir_.file("TEST.PK3"), {{"MAPINFO.txt", kMapInfoText},
                                     {"maps/MAP01.wad", sampl_},
                                     {"maps/readme.txt", "not a WAD, not a MAPINFO"},
                                     {"maps/E1.WAD", small_, true},
                                     {"maps/PADDED.wad", padded()}});
  }
  std::string file(const std::string& name) const { return dir_.file(name); }
  std::string path() const { return dir_.path().string(); }
  const std::string& sampl() const { return sampl_; }
  const std::string& small() const { return small_; }
  // A WAD may hold bytes that no lump uses: 5 MiB of them here.
  std::string padded() const { return sampl_ + std::string(5 << 20, '\0'); }

  // What `program` gives for the WAD files one by one, under the names the
  // archive's WADs are shown by.
  std::string asArchive(const RunResult& sampl, const RunResult& small, const RunResult& paddedRun) const {
    return replaced(sampl.out, "HEXSAMPL.WAD", "TEST.PK3:maps/MAP01.wad") +
           replaced(small.out, "HEXSMALL.WAD", "TEST.PK3:maps/E1.WAD") +
           replaced(paddedRun.out, "PADDED.WAD", "TEST.PK3:maps/PADDED.wad");
  }

 private:
  TempDir dir_;
  std::string sampl_, small_;
};

RunResult run(const char* program, const ArchiveDir& dir, const std::vector<std::string>& args,
              const std::string& input = "") {
  return runProgram(program, dir.path(), input, args);
}

TEST(ArchiveInputs, MapcensusCountsAnArchiveAsTheWadsItHolds) {
  ArchiveDir dir;
  for (const char* format : {"text", "json"}) {
    auto one = [&](const char* wad) {
      RunResult result = run(MAPCENSUS_PATH, dir, withOptions({"-f", format, wad}));
      EXPECT_EQ(result.status, 0) << wad << result.err;
      return result;
    };
    RunResult archive = run(MAPCENSUS_PATH, dir, withOptions({"-f", format, "TEST.PK3"}));
    EXPECT_EQ(archive.status, 0) << archive.err;
    EXPECT_EQ(archive.err, "");
    std::string expected = dir.asArchive(one("HEXSAMPL.WAD"), one("HEXSMALL.WAD"), one("PADDED.WAD"));
    // The archive's MAPINFO text, first in the archive, gets the first MAPINFO line.
    if (std::string(format) == "text") expected = "MAPINFO lump for TEST.PK3\n" + expected;
    EXPECT_EQ(archive.out, expected) << format;
  }
  // The report file: the same sections, byte for byte.
  for (const char* wad : {"HEXSAMPL.WAD", "HEXSMALL.WAD", "PADDED.WAD", "TEST.PK3"}) {
    ASSERT_EQ(run(MAPCENSUS_PATH, dir, withOptions({"-q", "-o", std::string(wad) + ".txt", wad})).status, 0) << wad;
  }
  EXPECT_EQ(readFile(dir.file("TEST.PK3.txt")),
            "MAPINFO lump for TEST.PK3\r\n" +
                replaced(readFile(dir.file("HEXSAMPL.WAD.txt")), "HEXSAMPL.WAD", "TEST.PK3:maps/MAP01.wad") +
                replaced(readFile(dir.file("HEXSMALL.WAD.txt")), "HEXSMALL.WAD", "TEST.PK3:maps/E1.WAD") +
                replaced(readFile(dir.file("PADDED.WAD.txt")), "PADDED.WAD", "TEST.PK3:maps/PADDED.wad"));
}

TEST(ArchiveInputs, AnArchivesMapinfoTextStandsForItsWadsMapinfoInJson) {
  ArchiveDir dir;
  std::string plain =
      wadbuilder::WadBuilder().addMap("MAP01", {wadbuilder::Thing{.type = 10030, .flags = 0x07E7}}, {}, {}).bytes();
  writeZip(dir.file("WITH.PK3"), {{"maps/plain.wad", plain}, {"Docs/MapInfo.hexen.txt", kMapInfoText}});
  writeZip(dir.file("WITHOUT.ZIP"), {{"maps/plain.wad", plain}});
  RunResult result = run(MAPCENSUS_PATH, dir, {"-f", "json", "WITH.PK3", "WITHOUT.ZIP"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::vector<nlohmann::json> objects;
  for (size_t from = 0, to; (to = result.out.find('\n', from)) != std::string::npos; from = to + 1) {
    objects.push_back(nlohmann::json::parse(result.out.substr(from, to - from)));
  }
  ASSERT_EQ(objects.size(), 2u) << result.out;
  EXPECT_EQ(objects[0]["file"], "WITH.PK3:maps/plain.wad");
  EXPECT_EQ(objects[0]["wad"], "WITH.PK3:maps/plain.wad");
  EXPECT_EQ(objects[0]["wad_has_mapinfo"], true);
  EXPECT_EQ(objects[1]["wad"], "WITHOUT.ZIP:maps/plain.wad");
  EXPECT_EQ(objects[1]["wad_has_mapinfo"], false);
  EXPECT_EQ(objects[0]["skills"][0]["types"], objects[1]["skills"][0]["types"]);
}

TEST(ArchiveInputs, LumpsiftCopiesTheArchivesMapinfoTextsAndTheMapinfoOfItsWads) {
  ArchiveDir dir;
  RunResult archive = run(LUMPSIFT_PATH, dir, {"TEST.PK3"});
  ASSERT_EQ(archive.status, 0) << archive.err;
  std::string expected =
      "TEST.PK3\r\n\r\n\r\n" + kMapInfoText + "\r\n\r\n\r\n\r\n" +
      dir.asArchive(run(LUMPSIFT_PATH, dir, {"HEXSAMPL.WAD"}), run(LUMPSIFT_PATH, dir, {"HEXSMALL.WAD"}),
                    run(LUMPSIFT_PATH, dir, {"PADDED.WAD"}));
  EXPECT_EQ(archive.out, expected);
  ASSERT_EQ(run(LUMPSIFT_PATH, dir, {"-o", "copies.txt", "TEST.PK3"}).status, 0);
  EXPECT_EQ(readFile(dir.file("copies.txt")), expected);
}

TEST(ArchiveInputs, MapscoutShowsTheArchivesWadsOneAfterTheOther) {
  ArchiveDir dir;
  writeZip(dir.file("SCOUT.PK3"),
           {{"MAPINFO", kMapInfoText}, {"maps/MAP01.wad", dir.sampl()}, {"E1.wad", dir.small()}});
  const std::string enter(400, '\n');
  auto scout = [&](const char* wad) {
    RunResult result = run(MAPSCOUT_PATH, dir, withOptions({"-p", "m", wad}), enter);
    EXPECT_EQ(result.status, 0) << wad << result.err;
    return result.out;
  };
  // The MAPINFO text belongs to no WAD the viewer shows: it is passed over.
  EXPECT_EQ(scout("SCOUT.PK3"), replaced(scout("HEXSAMPL.WAD"), "HEXSAMPL.WAD", "SCOUT.PK3:maps/MAP01.wad") +
                                    replaced(scout("HEXSMALL.WAD"), "HEXSMALL.WAD", "SCOUT.PK3:E1.wad"));
}

// Changes one bit of the file, `offset` bytes after the first `marker` in it.
void flipByte(const std::string& path, const std::string& marker, size_t offset) {
  std::string bytes = readFile(path);
  size_t at = bytes.find(marker);
  if (at == std::string::npos) throw std::runtime_error("marker not found");
  bytes[at + offset] = static_cast<char>(bytes[at + offset] ^ 0x01);
  writeFile(path, bytes);
}

struct DamageCase {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  std::string err;
  // The WADs, by file, whose output stands on standard output, in this order.
  std::vector<std::pair<std::string, std::string>> shownAs;
};

TEST(ArchiveInputs, DamagedArchivesAndEntriesAreOneLineEachAndTheRestGoesOn) {
  ArchiveDir dir;
  std::string test = readFile(dir.file("TEST.PK3"));
  writeFile(dir.file("CUT.PK3"), test.substr(0, test.size() - 10));
  writeFile(dir.file("FAKE.PK3"), "a text named like an archive\n");
  // HEXSMALL is stored, so a byte of its directory, past the header, can be changed.
  writeZip(dir.file("CRC.PK3"), {{"maps/a.wad", dir.small(), true}, {"maps/b.wad", dir.small()}});
  flipByte(dir.file("CRC.PK3"), "PWAD", 100);
  writeZip(dir.file("ODD.PK3"), {{"maps/empty.wad", ""},
                                 {"maps/text.wad", "a text longer than a header, not a WAD\n"},
                                 {"maps/good.wad", dir.small()}});
  writeZip(dir.file("BIG.PK3"), {{"maps/big.wad", dir.padded()}, {"maps/small.wad", dir.small()}});
  writeZip(dir.file("TEXTCRC.PK3"), {{"MAPINFO.txt", kMapInfoText, true}, {"maps/b.wad", dir.small()}});
  flipByte(dir.file("TEXTCRC.PK3"), "WINNOWING", 0);
  const DamageCase cases[] = {
      {"a truncated archive",
       MAPCENSUS_PATH,
       {"CUT.PK3", "HEXSMALL.WAD"},
       "mapcensus: CUT.PK3: DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND\n",
       {{"HEXSMALL.WAD", "HEXSMALL.WAD"}}},
      {"an archive's name on a file that is none",
       MAPCENSUS_PATH,
       {"FAKE.PK3", "HEXSMALL.WAD"},
       "mapcensus: FAKE.PK3: DAMAGED ARCHIVE -- NOT A ZIP ARCHIVE\n",
       {{"HEXSMALL.WAD", "HEXSMALL.WAD"}}},
      {"an entry whose CRC is wrong",
       MAPCENSUS_PATH,
       {"CRC.PK3", "HEXSMALL.WAD"},
       "mapcensus: CRC.PK3:maps/a.wad: DAMAGED ENTRY -- CRC ERROR\n",
       {{"HEXSMALL.WAD", "CRC.PK3:maps/b.wad"}, {"HEXSMALL.WAD", "HEXSMALL.WAD"}}},
      {"entries that are not WADs",
       MAPCENSUS_PATH,
       {"ODD.PK3"},
       "mapcensus: ODD.PK3:maps/empty.wad: DAMAGED FILE -- TOO SHORT FOR A WAD HEADER\n"
       "mapcensus: ODD.PK3:maps/text.wad: DAMAGED FILE -- NOT A WAD (NO IWAD OR PWAD MARK)\n",
       {{"HEXSMALL.WAD", "ODD.PK3:maps/good.wad"}}},
      {"an entry over the bound",
       MAPCENSUS_PATH,
       {"--entry-limit", "1M", "BIG.PK3"},
       "mapcensus: BIG.PK3:maps/big.wad: DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 1048576 BYTES)\n",
       {{"HEXSMALL.WAD", "BIG.PK3:maps/small.wad"}}},
      {"the same bound in the viewer",
       MAPSCOUT_PATH,
       {"--entry-limit", "1024K", "BIG.PK3"},
       "mapscout: BIG.PK3:maps/big.wad: DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 1048576 BYTES)\n",
       {{"HEXSMALL.WAD", "BIG.PK3:maps/small.wad"}}},
      {"a MAPINFO text whose CRC is wrong: no copy of it",
       LUMPSIFT_PATH,
       {"TEXTCRC.PK3", "HEXSMALL.WAD"},
       "lumpsift: TEXTCRC.PK3:MAPINFO.txt: DAMAGED ENTRY -- CRC ERROR\n",
       {{"HEXSMALL.WAD", "TEXTCRC.PK3:maps/b.wad"}, {"HEXSMALL.WAD", "HEXSMALL.WAD"}}},
  };
  const std::string enter(100, '\n');
  for (const DamageCase& c : cases) {
    RunResult result = run(c.program, dir, c.args, enter);
    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_EQ(result.err, c.err) << c.what;
    std::string expected;
    for (const auto& [file, name] : c.shownAs) {
      expected += replaced(run(c.program, dir, {file}, enter).out, file, name);
    }
    EXPECT_EQ(result.out, expected) << c.what;
  }
  // The bound is what refused the large entry.
  EXPECT_EQ(run(MAPCENSUS_PATH, dir, {"-q", "BIG.PK3"}).status, 0);
}

}  // namespace
