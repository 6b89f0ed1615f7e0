// Runs on several workers against the same runs on one: every file written,
// standard output, standard error and the exit status byte for byte alike,
// on the samples, a generated 200-WAD listing and a generated megawad, also
// when a write fails part way; and one WAD alone, whose maps' lumps are
// counted on workers ahead of its walk, also in MAPCENSUS's dialogue.
#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"
#include "tests/support/map_records.h"
#include "tools/udmf_conversion.h"
#include "tools/wad_builder.h"
#include "tools/wad_builder_map_lumps.h"

namespace {

namespace fs = std::filesystem;
using wadbuilder::Thing;
using wadbuilder::WadBuilder;

const std::string kSamples = SAMPLES_DIR;
constexpr int kSeconds = 300;
constexpr int kTinyWads = 150;

// Binary and UDMF maps of varied things, lines and sectors, with damage in
// the middle: a map in another format (no BEHAVIOR), a TEXTMAP that breaks
// the grammar, a LINEDEFS lump that runs past the end of the file, a TEXTMAP
// of another game's namespace, and THINGS before any marker.
std::string mixedWad() {
  using testing_support::line;
  using testing_support::sector;
  using testing_support::thing;
  auto things = [](int seed) {
    std::vector<Thing> made;
    for (int k = 0; k < 12000; ++k) {
      // Known and unknown types at every skill, mode and class.
      made.push_back(thing(static_cast<uint16_t>((k * 7 + seed) % 40 == 0 ? 9999 : 10 + (k * 13 + seed) % 120),
                           static_cast<uint16_t>((k * 31 + seed) % 2048)));
    }
    return made;
  };
  auto lines = [](int seed) {
    std::vector<wadbuilder::Linedef> made;
    for (int k = 0; k < 6000; ++k) {
      made.push_back(line(static_cast<uint8_t>((k + seed) % 90), static_cast<uint8_t>((k * 3 + seed) % 12)));
    }
    return made;
  };
  auto sectors = [](int seed) {
    std::vector<wadbuilder::Sector> made;
    for (int k = 0; k < 900; ++k) made.push_back(sector(static_cast<uint16_t>((k * 5 + seed) % 220)));
    return made;
  };
  auto textmap = [&](int seed, const std::string& space) {
    const std::string things_ = wadbuilder::thingsLump(things(seed));
    const std::string lines_ = wadbuilder::linedefsLump(lines(seed));
    const std::string sectors_ = wadbuilder::sectorsLump(sectors(seed));
    std::string text = wadbuilder::textmapOf(wadbuilder::BinaryMap{things_, lines_, "", "", sectors_});
    const std::string hexen = "namespace = \"hexen\";";
    text.replace(text.find(hexen), hexen.size(), "namespace = \"" + space + "\";");
    return text;
  };
  std::string broken = textmap(4, "hexen");
  broken.insert(broken.size() / 2, "} = ;");
  WadBuilder wad;
  wad.add("THINGS", wadbuilder::thingsLump(things(9)));
  wad.addMap("MAP01", things(1), lines(1), sectors(1));
  wad.add("MAP02", "").add("TEXTMAP", textmap(2, "hexen")).add("ENDMAP", "");
  wad.add("MAP03", "")
      .add("THINGS", wadbuilder::thingsLump(things(3)))
      .add("LINEDEFS", wadbuilder::linedefsLump(lines(3)))
      .add("SECTORS", wadbuilder::sectorsLump(sectors(3)));
  wad.add("MAP04", "").add("TEXTMAP", broken).add("ENDMAP", "");
  wad.add("MAP05", "")
      .add("THINGS", wadbuilder::thingsLump(things(5)))
      .addEntry({.name = "LINEDEFS", .bytes = "", .overrideEntry = true, .entryOffset = 12, .entrySize = 0x7FFFFFF0})
      .add("SECTORS", wadbuilder::sectorsLump(sectors(5)))
      .add("BEHAVIOR", "");
  wad.add("MAP06", "").add("TEXTMAP", textmap(6, "doom")).add("ENDMAP", "");
  wad.addMap("MAP07", things(7), lines(7), sectors(7));
  wad.add("MAP08", "").add("TEXTMAP", textmap(8, "zdoom")).add("ENDMAP", "");
  return wad.bytes();
}

// Every file under `folder` by its relative path, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readFile(entry.path().string());
  }
  return files;
}

// The inputs every run reads, made once: the samples, a listing of 200
// generated WADs, a generated megawad, a WAD whose lumps run past its end
// (warnings), a damaged WAD and an archive of WADs and a MAPINFO text.
class Inputs {
 public:
  Inputs() {
    for (const char* name : {"HEXSAMPL.WAD", "HEXSMALL.WAD", "HEXKEEP.WAD", "SAMPLES.DIR"}) {
      fs::copy_file(kSamples + "/" + name, dir_.file(name));
    }
    make({"listing", dir_.file("many"), "200"});
    make({"megawad", dir_.file("MEGA.WAD"), "6"});
    WadBuilder()
        .add("MAP01", "")
        .add("THINGS", wadbuilder::thingsLump({Thing{.type = 10030, .flags = 0x07E7}}))
        .addEntry({.name = "LINEDEFS", .bytes = "", .overrideEntry = true, .entryOffset = 12, .entrySize = 1000000})
        .add("BEHAVIOR", "")
        .addEntry({.name = "MAPINFO", .bytes = "", .overrideEntry = true, .entryOffset = 12, .entrySize = 1000000})
        .writeTo(dir_.file("HURT.WAD"));
    writeFile(dir_.file("DAMAGED.WAD"), "PWAD\x05\x00\x00\x00");
    writeFile(dir_.file("UDMF.WAD"), wadbuilder::udmfWadOf(readFile(dir_.file("MEGA.WAD"))));
    writeFile(dir_.file("MIXED.WAD"), mixedWad());
    // Tiny WADs, many to a job on the workers, with damaged and missing ones amid them.
    fs::create_directory(dir_.file("tiny"));
    std::string listing = " Directory of C:\\TINY\r\n\r\n";
    for (int i = 1; i <= kTinyWads; ++i) {
      const std::string wad = "T" + std::to_string(1000 + i) + ".WAD";
      fs::copy_file(kSamples + "/HEXSMALL.WAD", dir_.file("tiny/" + wad));
      listing += wad + (i % 5 == 0 ? "\r\n" : "   ");
      if (i == kTinyWads / 2) listing += "DAMAGED.WAD   HURT.WAD   MISSING.WAD\r\n";
    }
    writeFile(dir_.file("tiny/TINY.DIR"), listing);
    fs::copy_file(dir_.file("DAMAGED.WAD"), dir_.file("tiny/DAMAGED.WAD"));
    fs::copy_file(dir_.file("HURT.WAD"), dir_.file("tiny/HURT.WAD"));
    testing_support::writeZip(dir_.file("MAPS.PK3"), {{"maps/keep.wad", readFile(dir_.file("HEXKEEP.WAD"))},
                                                      {"MAPINFO.txt", "map 1 \"ONE\"\n"},
                                                      {"maps/empty.wad", ""},
                                                      {"maps/hurt.wad", readFile(dir_.file("HURT.WAD"))},
                                                      {"maps/small.wad", readFile(dir_.file("HEXSMALL.WAD"))}});
    // Every fault of unpacking: a CRC error (a stored entry with a byte
    // changed), a WAD too large to hold in memory, a MAPINFO text, an empty entry.
    const std::string damages = dir_.file("DAMAGES.PK3");
    testing_support::writeZip(damages, {{"maps/crc.wad", readFile(dir_.file("HEXSMALL.WAD")), true},
                                        {"maps/big.wad", readFile(dir_.file("MEGA.WAD"))},
                                        {"MAPINFO.txt", "map 2 \"TWO\"\n"},
                                        {"maps/empty.wad", ""},
                                        {"maps/after.wad", readFile(dir_.file("HEXKEEP.WAD"))}});
    std::string bytes = readFile(damages);
    bytes[bytes.find("PWAD") + 100] ^= 0x01;
    writeFile(damages, bytes);
  }

  // A fresh copy of the inputs for one run, so the files it writes are its own.
  void copyTo(const fs::path& folder) const { fs::copy(dir_.path(), folder, fs::copy_options::recursive); }

 private:
  void make(const std::vector<std::string>& args) {
    RunResult made = runProgram(MAKE_BENCH_WADS_PATH, dir_.path().string(), "", args, 0, kSeconds);
    if (made.status != 0) throw std::runtime_error("make_bench_wads failed: " + made.err);
  }

  TempDir dir_;
};

const Inputs& inputs() {
  static const Inputs made;
  return made;
}

// What a run left: its streams, its status and every file of its folder.
struct Outcome {
  RunResult run;
  std::map<std::string, std::string> files;
};

Outcome runWithJobs(const std::string& program, std::vector<std::string> args, const std::string& jobs,
                    uint64_t fileSizeLimit = 0) {
  TempDir dir;
  const fs::path folder = dir.path() / "run";
  inputs().copyTo(folder);
  args.insert(args.begin(), {"-j", jobs});
  if (fileSizeLimit > 0) {
    // Past the limit a write fails, as on a full disk, instead of ending the program.
    args.insert(args.begin(), {"-c", "trap '' XFSZ; exec \"$0\" \"$@\"", program});
  }
  Outcome outcome;
  outcome.run = runProgram(fileSizeLimit > 0 ? "/bin/sh" : program, folder.string(), "", args, fileSizeLimit,
                           kSeconds);
  outcome.files = filesUnder(folder);
  return outcome;
}

void expectAlike(const Outcome& one, const Outcome& many, const std::string& what) {
  EXPECT_FALSE(many.run.timedOut) << what;
  EXPECT_EQ(many.run.signal, 0) << what;
  EXPECT_EQ(many.run.status, one.run.status) << what;
  EXPECT_EQ(many.run.err, one.run.err) << what;
  EXPECT_TRUE(many.run.out == one.run.out) << what << ": standard output differs";
  ASSERT_EQ(many.files.size(), one.files.size()) << what;
  for (const auto& [name, bytes] : one.files) {
    auto found = many.files.find(name);
    ASSERT_NE(found, many.files.end()) << what << ": " << name << " missing";
    EXPECT_TRUE(found->second == bytes) << what << ": " << name << " differs";
  }
}

struct RunCase {
  const char* what;
  const char* program;
  std::vector<std::string> args;
};

const std::vector<std::string> kEveryInput = {"HEXSAMPL.WAD", "-l", "many/LISTING.DIR", "HURT.WAD", "MISSING.WAD",
                                              "DAMAGED.WAD",  "MAPS.PK3", "MEGA.WAD", "-l", "SAMPLES.DIR"};

std::vector<std::string> withInputs(std::vector<std::string> args, const std::vector<std::string>& files) {
  args.insert(args.end(), files.begin(), files.end());
  return args;
}

TEST(ParallelRuns, EveryOutputIsTheOneOfOneWorker) {
  const RunCase cases[] = {
      {"the report, and its text on standard output", MAPCENSUS_PATH, withInputs({"-o", "report.txt"}, kEveryInput)},
      {"JSON Lines", MAPCENSUS_PATH, withInputs({"-f", "json", "-m", "d", "-c", "fcm"}, kEveryInput)},
      {"CSV", MAPCENSUS_PATH, withInputs({"-f", "csv", "-s", "3", "-o", "report.txt"}, kEveryInput)},
      {"PNG pictures", MAPCENSUS_PATH,
       {"-q", "--pictures", "pics", "--picture-format", "png", "-s", "5", "HEXSAMPL.WAD", "MEGA.WAD", "MAPS.PK3",
        "HEXSAMPL.WAD"}},
      {"SVG pictures of the listing", MAPCENSUS_PATH,
       {"-q", "-s", "1", "--pictures", "pics", "-l", "many/LISTING.DIR", "HURT.WAD", "MAPS.PK3"}},
      {"a folder's WADs", MAPCENSUS_PATH, {"-f", "csv", "many", "HURT.WAD", "MISSING.WAD"}},
      {"LUMPSIFT to standard output", LUMPSIFT_PATH, kEveryInput},
      {"LUMPSIFT to a file", LUMPSIFT_PATH, withInputs({"-o", "copies.txt"}, kEveryInput)},
      {"a listing of tiny WADs, damaged ones amid", MAPCENSUS_PATH, {"-o", "report.txt", "-l", "tiny/TINY.DIR"}},
      {"LUMPSIFT on tiny WADs to a file", LUMPSIFT_PATH, {"-o", "copies.txt", "-l", "tiny/TINY.DIR"}},
      {"archives unpacked on the workers", MAPCENSUS_PATH, {"-o", "report.txt", "DAMAGES.PK3", "MAPS.PK3"}},
      {"an archive's bound met", MAPCENSUS_PATH, {"-q", "-o", "report.txt", "--archive-limit", "1M", "DAMAGES.PK3"}},
      {"LUMPSIFT on archives", LUMPSIFT_PATH, {"-o", "copies.txt", "DAMAGES.PK3", "MAPS.PK3"}},
  };
  for (const RunCase& c : cases) {
    const Outcome one = runWithJobs(c.program, c.args, "1");
    // Every case meets faults and warnings, whose lines keep their places too.
    EXPECT_EQ(one.run.status, 1) << c.what;
    EXPECT_NE(one.run.err, "") << c.what;
    expectAlike(one, runWithJobs(c.program, c.args, "8"), std::string(c.what) + ", -j 8");
  }
}

TEST(ParallelRuns, TheMapsOfOneWadAreThoseOfOneWorker) {
  const std::vector<std::string> every = {"-m", "c", "-c", "fcm", "--own", "c", "-s", "7"};
  const RunCase cases[] = {
      {"the megawad's report and screen", MAPCENSUS_PATH, withInputs({"-o", "report.txt"}, {"MEGA.WAD"})},
      {"the megawad as JSON", MAPCENSUS_PATH, withInputs(withInputs({"-f", "json"}, every), {"MEGA.WAD"})},
      {"the UDMF megawad's report", MAPCENSUS_PATH, withInputs(withInputs({"-q", "-o", "report.txt"}, every), {"UDMF.WAD"})},
      {"the UDMF megawad as CSV", MAPCENSUS_PATH, {"-f", "csv", "-s", "3", "UDMF.WAD"}},
      {"damaged maps in the middle", MAPCENSUS_PATH, withInputs({"-o", "report.txt"}, {"MIXED.WAD"})},
      {"damaged maps as JSON", MAPCENSUS_PATH, withInputs(withInputs({"-f", "json"}, every), {"MIXED.WAD"})},
      {"damaged maps, the report alone", MAPCENSUS_PATH,
       withInputs(withInputs({"-q", "-o", "report.txt"}, every), {"MIXED.WAD"})},
      {"the balance of one walk", MAPCENSUS_PATH, {"--balance", "-o", "report.txt", "MEGA.WAD", "MIXED.WAD"}},
  };
  for (const RunCase& c : cases) {
    const Outcome one = runWithJobs(c.program, c.args, "1");
    EXPECT_NE(one.run.out.size() + (one.files.count("report.txt") ? one.files.at("report.txt").size() : 0), 0u)
        << c.what;
    expectAlike(one, runWithJobs(c.program, c.args, "8"), std::string(c.what) + ", -j 8");
  }
  // The damage is met: its warnings are on standard error, in their places.
  const Outcome mixed = runWithJobs(MAPCENSUS_PATH, {"-q", "MIXED.WAD"}, "8");
  EXPECT_NE(mixed.run.err.find("SYNTAX ERROR"), std::string::npos) << mixed.run.err;
  EXPECT_NE(mixed.run.err.find("DAMAGED LUMP LINEDEFS"), std::string::npos) << mixed.run.err;
  expectAlike(runWithJobs(MAPCENSUS_PATH, {"-q", "MIXED.WAD"}, "1"), mixed, "the warnings, -j 8");
}

// The dialogue counts on workers when the machine has more than one
// processor; held to one, it counts on its own thread, as it always did.
Outcome runDialogue(const std::string& program, const std::string& answers, bool oneProcessor,
                    uint64_t fileSizeLimit = 0) {
  TempDir dir;
  const fs::path folder = dir.path() / "run";
  inputs().copyTo(folder);
  writeFile((folder / "LIST.DIR").string(),
            " Directory of C:\\HEXEN\r\n\r\nHURT.WAD   MEGA.WAD   UDMF.WAD   MIXED.WAD   MISSING.WAD\r\n");
  cpu_set_t all;
  CPU_ZERO(&all);
  EXPECT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (oneProcessor) {
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &all)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  }
  std::vector<std::string> args;
  if (fileSizeLimit > 0) args = {"-c", "trap '' XFSZ; exec \"$0\"", program};
  Outcome outcome;
  outcome.run =
      runProgram(fileSizeLimit > 0 ? "/bin/sh" : program, folder.string(), answers, args, fileSizeLimit, kSeconds);
  if (oneProcessor) {
    EXPECT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  }
  outcome.files = filesUnder(folder);
  return outcome;
}

TEST(ParallelRuns, TheDialoguesOnWorkersAreTheDialoguesOnOneProcessor) {
  // A megawad, its UDMF form, then a listing of damaged and missing WADs amid large ones.
  const std::string answers = testing_support::lines({"report.txt", "n", "MEGA.WAD", "c", "fcm", "c", "7", "y",  //
                                                      "SAME", "n", "UDMF.WAD", "c", "fcm", "c", "7", "y",        //
                                                      "SAME", "y", "LIST.DIR", "c", "fcm", "c", "7", "n"});
  const Outcome one = runDialogue(MAPCENSUS_PATH, answers, true);
  EXPECT_EQ(one.run.status, 0) << one.run.err;
  for (const char* shown : {"SYNTAX ERROR", "DAMAGED LUMP LINEDEFS", "MISSING FILE", "UDMF.WAD contains"}) {
    EXPECT_NE(one.run.out.find(shown), std::string::npos) << shown;
  }
  ASSERT_GT(one.files.at("report.txt").size(), 50000u);
  expectAlike(one, runDialogue(MAPCENSUS_PATH, answers, false), "the dialogue");
  // A write that fails part way stops both where it stops one.
  const uint64_t limit = one.files.at("report.txt").size() / 2;
  const Outcome cut = runDialogue(MAPCENSUS_PATH, answers, true, limit);
  EXPECT_NE(cut.run.status, 0);
  EXPECT_LT(cut.files.at("report.txt").size(), limit);
  expectAlike(cut, runDialogue(MAPCENSUS_PATH, answers, false, limit), "the dialogue, a write failing");

  // MAPSCOUT, fast, every pause answered; a spare empty answer is refused at the next question.
  std::vector<std::string> viewing;
  for (const char* wad : {"MEGA.WAD", "UDMF.WAD", "MIXED.WAD", "HURT.WAD"}) {
    for (const char* answer : {wad, "c", "fcm", "c", "7", "f"}) viewing.emplace_back(answer);
    viewing.insert(viewing.end(), 600, "");
    viewing.emplace_back("y");
  }
  viewing.back() = "n";
  const Outcome viewed = runDialogue(MAPSCOUT_PATH, testing_support::lines(viewing), true);
  EXPECT_EQ(viewed.run.status, 0) << viewed.run.err;
  for (const char* shown : {"SYNTAX ERROR", "DAMAGED LUMP LINEDEFS", "MOVERS :"}) {
    EXPECT_NE(viewed.run.out.find(shown), std::string::npos) << shown;
  }
  expectAlike(viewed, runDialogue(MAPSCOUT_PATH, testing_support::lines(viewing), false), "MAPSCOUT");
}

TEST(ParallelRuns, AFailedWriteLeavesWhatOneWorkerLeaves) {
  // The whole report first, then runs whose files may grow to part of it.
  const std::vector<std::string> report = withInputs({"-q", "-o", "report.txt"}, kEveryInput);
  const Outcome whole = runWithJobs(MAPCENSUS_PATH, report, "1");
  const std::string full = whole.files.at("report.txt");
  ASSERT_GT(full.size(), 100000u);
  const std::vector<std::string> tiny = {"-q", "-o", "report.txt", "-l", "tiny/TINY.DIR"};
  const std::string tinyFull = runWithJobs(MAPCENSUS_PATH, tiny, "1").files.at("report.txt");
  const std::vector<std::string> pictures = {"-q", "-s", "7", "--pictures", "pics", "MEGA.WAD", "HEXSAMPL.WAD"};
  const Outcome drawn = runWithJobs(MAPCENSUS_PATH, pictures, "1");
  ASSERT_EQ(drawn.run.status, 0) << drawn.run.err;
  const uint64_t largest = [&drawn] {
    size_t size = 0;
    for (const auto& [name, bytes] : drawn.files) {
      if (name.starts_with("pics/") && name != "pics/index.html") size = std::max(size, bytes.size());
    }
    return size;
  }();
  // One WAD alone, its maps counted ahead of its walk.
  const std::vector<std::string> megawad = {"-o", "report.txt", "-s", "7", "MEGA.WAD"};
  const Outcome counted = runWithJobs(MAPCENSUS_PATH, megawad, "1");
  ASSERT_EQ(counted.run.status, 0) << counted.run.err;
  // The report alone: the walk's sections joined into few writes, its
  // warnings after the sections before them.
  const std::vector<std::string> joined = {"-q", "-o", "report.txt", "-s", "7", "MEGA.WAD"};
  const std::vector<std::string> damaged = {"-q", "-o", "report.txt", "MIXED.WAD"};
  const Outcome damagedWhole = runWithJobs(MAPCENSUS_PATH, damaged, "1");
  ASSERT_NE(damagedWhole.run.err, "");
  const uint64_t damagedSize = damagedWhole.files.at("report.txt").size();
  const struct {
    const char* what;
    std::vector<std::string> args;
    uint64_t limit;
  } cases[] = {
      {"the report", report, full.size() / 2},
      {"the pictures", pictures, largest - 1},
      {"the megawad's report", megawad, counted.files.at("report.txt").size() / 2},
      {"the megawad's report alone, a third", joined, counted.files.at("report.txt").size() / 3},
      {"the megawad's report alone, near its end", joined, counted.files.at("report.txt").size() - 100},
      {"damaged maps' report alone, amid the warnings", damaged, damagedSize / 2},
      // Inside the runs of sections the workers join into one write.
      {"tiny WADs' report, a fifth", tiny, tinyFull.size() / 5},
      {"tiny WADs' report, past the damaged ones", tiny, tinyFull.size() * 3 / 5},
      {"tiny WADs' report, near its end", tiny, tinyFull.size() - 100},
  };
  for (const auto& c : cases) {
    const Outcome one = runWithJobs(MAPCENSUS_PATH, c.args, "1", c.limit);
    EXPECT_EQ(one.run.status, 1) << c.what;
    EXPECT_NE(one.run.err.find("cannot write"), std::string::npos) << c.what << ": " << one.run.err;
    expectAlike(one, runWithJobs(MAPCENSUS_PATH, c.args, "8", c.limit), std::string(c.what) + ", -j 8");
  }
  // The report that stopped holds whole sections: the failed one is taken
  // back, so it is shorter than the limit, and the whole report begins with it.
  const std::string cut = runWithJobs(MAPCENSUS_PATH, report, "8", full.size() / 2).files.at("report.txt");
  ASSERT_GT(cut.size(), 0u);
  EXPECT_LT(cut.size(), full.size() / 2);
  EXPECT_EQ(full.compare(0, cut.size(), cut), 0);
  EXPECT_EQ(cut.substr(cut.size() - 2), "\r\n");
}

}  // namespace
