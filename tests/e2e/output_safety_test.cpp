// Every file the command line writes, attacked: outputs that are inputs
// through links, links planted among the pictures, a name swapped while it
// is opened, file-size limits, signals during a large copy, a device that
// takes nothing, two runs at once, long names. Inputs are never changed and
// no file is left with part of a section.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/support/zip_fixture.h"
#include "tools/wad_builder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::RunResult;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::writeFile;

// The start of each program's lines on standard error.
const std::string kCensus = "mapcensus: ";
const std::string kSift = "lumpsift: ";

// A folder with copies of the sample WADs and listing.
struct Samples : TempDir {
  Samples() {
    for (const char* name : {"HEXSAMPL.WAD", "HEXSMALL.WAD", "HEXKEEP.WAD", "SAMPLES.DIR"}) {
      fs::copy_file(std::string(SAMPLES_DIR) + "/" + name, file(name));
    }
  }
};

std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The src of every picture of an index.html, in order.
std::vector<std::string> indexed(const std::string& html) {
  std::vector<std::string> sources;
  for (size_t at = html.find("<img src=\""); at != std::string::npos; at = html.find("<img src=\"", at + 1)) {
    size_t start = at + 10;
    sources.push_back(html.substr(start, html.find('"', start) - start));
  }
  return sources;
}

// Starts a program in `folder` with its outputs thrown away; returns its pid.
pid_t startProgram(const std::string& program, const std::string& folder, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

struct OutputCase {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  std::string file;  // must stay as it was
  std::string err;
};

// Finding 1 and the listing of finding 14: an output that is an input (also
// through a symbolic or hard link) or an archive is refused before anything
// is examined, and left as it was.
TEST(OutputSafety, AnOutputThatIsAnInputOrAnArchiveIsRefusedAndLeftAlone) {
  Samples dir;
  testing_support::writeZip(dir.file("M.PK3"), {{"maps/small.wad", readFile(dir.file("HEXSMALL.WAD"))}});
  testing_support::writeZip(dir.file("OTHER.PK3"), {{"maps/keep.wad", readFile(dir.file("HEXKEEP.WAD"))}});
  fs::create_symlink("M.PK3", dir.file("link.txt"));
  fs::create_hard_link(dir.file("SAMPLES.DIR"), dir.file("hard.txt"));
  const std::string input = kCensus + "cannot open ";
  const OutputCase cases[] = {
      {"the input archive", MAPCENSUS_PATH, {"-q", "-o", "M.PK3", "M.PK3"}, "M.PK3",
       input + "M.PK3: an input of this run, never written to\n"},
      {"a link to the input archive", MAPCENSUS_PATH, {"-o", "link.txt", "M.PK3"}, "M.PK3",
       input + "link.txt: an input of this run, never written to\n"},
      {"an archive that is no input", MAPCENSUS_PATH, {"-o", "OTHER.PK3", "HEXSMALL.WAD"}, "OTHER.PK3",
       input + "OTHER.PK3: a ZIP archive, never written to\n"},
      {"the listing of the run", MAPCENSUS_PATH, {"-o", "SAMPLES.DIR", "-l", "SAMPLES.DIR"}, "SAMPLES.DIR",
       input + "SAMPLES.DIR: an input of this run, never written to\n"},
      {"a hard link to the listing", LUMPSIFT_PATH, {"-o", "hard.txt", "-l", "SAMPLES.DIR"}, "SAMPLES.DIR",
       kSift + "cannot open hard.txt: an input of this run, never written to\n"},
      {"lumpsift and the input archive", LUMPSIFT_PATH, {"-o", "link.txt", "M.PK3"}, "M.PK3",
       kSift + "cannot open link.txt: an input of this run, never written to\n"},
  };
  for (const OutputCase& c : cases) {
    const std::string before = readFile(dir.file(c.file));
    RunResult run = runProgram(c.program, dir.path(), "", c.args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(readFile(dir.file(c.file)), before) << c.what;
  }
}

// Finding 2: links planted under the names of a picture and of the index are
// replaced by the files, never followed.
TEST(OutputSafety, LinksPlantedInThePicturesFolderAreReplacedNotFollowed) {
  Samples dir;
  const std::string wad = readFile(dir.file("HEXSMALL.WAD"));
  const std::string listing = readFile(dir.file("SAMPLES.DIR"));
  fs::create_directory(dir.file("pics"));
  fs::create_symlink("../HEXSMALL.WAD", dir.file("pics/HEXSMALL-MAP01-SKILL1.svg"));
  fs::create_symlink("../SAMPLES.DIR", dir.file("pics/index.html"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "-s", "1", "--pictures", "pics", "HEXSMALL.WAD"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(dir.file("HEXSMALL.WAD")), wad);
  EXPECT_EQ(readFile(dir.file("SAMPLES.DIR")), listing);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("pics/HEXSMALL-MAP01-SKILL1.svg"))));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("pics/index.html"))));
  EXPECT_EQ(indexed(readFile(dir.file("pics/index.html"))), std::vector<std::string>{"HEXSMALL-MAP01-SKILL1.svg"});
}

// Finding 3: while the report's name flips between a plain file and a link
// to a WAD, no run appends to the WAD.
TEST(OutputSafety, ANameSwappedForALinkToAWadDuringTheOpenNeverReachesTheWad) {
  Samples dir;
  const std::string wad = readFile(dir.file("HEXKEEP.WAD"));
  writeFile(dir.file("plain.txt"), "");
  fs::create_symlink("HEXKEEP.WAD", dir.file("link.txt"));
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    const std::string report = dir.file("report.txt");
    for (bool toLink = true; !done; toLink = !toLink) {
      // A hard link of each, renamed over the name: the name is never missing.
      const std::string spare = dir.file("spare");
      ::link(dir.file(toLink ? "link.txt" : "plain.txt").c_str(), spare.c_str());
      ::rename(spare.c_str(), report.c_str());
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  int runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "-o", "report.txt", "HEXSMALL.WAD"});
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
    ++runs;
  }
  done = true;
  swapper.join();
  EXPECT_GT(runs, 5);
  EXPECT_EQ(readFile(dir.file("HEXKEEP.WAD")), wad);
}

// Findings 4 and 10: under a file-size limit the run ends with a message and
// status 1 (no SIGXFSZ), the report holds only whole sections, and the
// pictures folder holds the index and exactly the whole pictures it lists.
TEST(OutputSafety, AFileSizeLimitLeavesWholeSectionsAndAnIndexOfWholePictures) {
  Samples dir;
  RunResult full = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "-o", "full.txt", "-l", "SAMPLES.DIR"});
  ASSERT_EQ(full.status, 0) << full.err;
  const std::string whole = readFile(dir.file("full.txt"));
  const uint64_t limit = whole.size() / 2;
  RunResult cut = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "-o", "cut.txt", "-l", "SAMPLES.DIR"}, limit);
  EXPECT_EQ(cut.signal, 0);
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err, kCensus + "cannot write cut.txt: File too large\n");
  const std::string kept = readFile(dir.file("cut.txt"));
  EXPECT_LE(kept.size(), limit);
  EXPECT_GT(kept.size(), 0u);
  EXPECT_TRUE(whole.starts_with(kept));
  // A section ends with its blank line, and the next begins with a marker or a heading.
  EXPECT_TRUE(kept.ends_with("\r\n"));

  // HEXKEEP's three pictures are under 20,000 bytes, HEXSAMPL's first over.
  RunResult pictures =
      runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "--pictures", "pics", "HEXKEEP.WAD", "HEXSAMPL.WAD"}, 20000);
  EXPECT_EQ(pictures.signal, 0);
  EXPECT_EQ(pictures.status, 1);
  EXPECT_EQ(pictures.err, kCensus + "cannot write pics/HEXSAMPL-MAP01-SKILL1.svg: File too large\n");
  const std::vector<std::string> listed = indexed(readFile(dir.file("pics/index.html")));
  EXPECT_EQ(listed, (std::vector<std::string>{"HEXKEEP-MAP01-SKILL1.svg", "HEXKEEP-MAP01-SKILL2.svg",
                                              "HEXKEEP-MAP01-SKILL3.svg"}));
  std::set<std::string> present(listed.begin(), listed.end());
  present.insert("index.html");
  EXPECT_EQ(filesIn(dir.file("pics")), present);
  for (const std::string& name : listed) EXPECT_TRUE(readFile(dir.file("pics/" + name)).ends_with("</svg>\n")) << name;
}

// Finding 5: each catchable signal sent during a large MAPINFO copy ends the
// run by that signal after the copy, which is whole.
TEST(OutputSafety, ASignalDuringALargeCopyTakesEffectAfterTheWholeCopy) {
  TempDir dir;
  const std::string text(48 * 1024 * 1024, 'm');
  wadbuilder::WadBuilder().add("MAPINFO", text).writeTo(dir.file("BIG.WAD"));
  RunResult plain = runProgram(LUMPSIFT_PATH, dir.path(), "", {"-o", "whole.txt", "BIG.WAD"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const uint64_t whole = fs::file_size(dir.file("whole.txt"));
  ASSERT_GT(whole, text.size());
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    const std::string out = dir.file("copy.txt");
    fs::remove(out);
    pid_t pid = startProgram(LUMPSIFT_PATH, dir.path().string(), {"-o", "copy.txt", "BIG.WAD"});
    ASSERT_GT(pid, 0);
    // Sent once the copy has begun to reach the file.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::error_code error;
    auto started = [&] { return fs::exists(out) && fs::file_size(out) > 0; };
    while (!started() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
    const uint64_t size = fs::file_size(out, error);
    EXPECT_TRUE(size == 0 || size == whole) << signal << ": " << size;
  }
}

// Finding 6: a device that takes nothing ends the run within a bounded time.
TEST(OutputSafety, ADeviceThatTakesNothingEndsTheRunInBoundedTime) {
  Samples dir;
  std::vector<std::string> args = {"-q", "-o", "/dev/ptmx"};
  for (int i = 0; i < 40; ++i) args.push_back("HEXSAMPL.WAD");
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", args, 0, 90);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, kCensus + "cannot write /dev/ptmx: DEVICE DOES NOT TAKE THE DATA\n");
}

// Finding 8: two archive entries of 300-character names are drawn apart,
// under names the file system takes, and the next WAD is drawn too.
TEST(OutputSafety, LongNamesAreCutApartAndTheBatchGoesOn) {
  Samples dir;
  const std::string wad = readFile(dir.file("HEXSMALL.WAD"));
  const std::string stem(300, 'a');
  testing_support::writeZip(dir.file("LONG.PK3"), {{stem + "1.wad", wad}, {stem + "2.wad", wad}});
  RunResult run =
      runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "-s", "1", "--pictures", "pics", "LONG.PK3", "HEXKEEP.WAD"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> listed = indexed(readFile(dir.file("pics/index.html")));
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_NE(listed[0], listed[1]);
  EXPECT_LE(listed[0].size(), 255u);
  EXPECT_EQ(listed[2], "HEXKEEP-MAP01-SKILL1.svg");
  for (const std::string& name : listed) EXPECT_TRUE(fs::exists(dir.file("pics/" + name))) << name;
}

// Finding 11: a report inside the pictures folder is refused before anything
// is examined.
TEST(OutputSafety, AReportInsideThePicturesFolderIsRefused) {
  Samples dir;
  for (const std::string report : {"pics/index.html", "pics/report.txt"}) {
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-o", report, "--pictures", "pics", "HEXSMALL.WAD"});
    EXPECT_EQ(run.status, 1) << report;
    EXPECT_EQ(run.err, kCensus + "cannot open " + report +
                           ": inside the pictures folder of this run, never written to\n")
        << report;
    EXPECT_EQ(run.out, "") << report;
    EXPECT_EQ(indexed(readFile(dir.file("pics/index.html"))), std::vector<std::string>{}) << report;
  }
}

// Finding 13: two runs appending to one report keep each WAD's sections
// together; a pictures folder held by another run is refused.
TEST(OutputSafety, TwoRunsAtOnceKeepEachWadsSectionsTogether) {
  Samples dir;
  const std::vector<std::string> wads = {"HEXSAMPL.WAD", "HEXKEEP.WAD", "HEXSMALL.WAD"};
  // Each WAD's block, as a run of it alone writes it.
  std::vector<std::string> blocks;
  for (const std::string& wad : wads) {
    RunResult alone = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "-o", wad + ".txt", wad});
    ASSERT_EQ(alone.status, 0) << alone.err;
    blocks.push_back(readFile(dir.file(wad + ".txt")));
  }
  std::vector<std::string> args = {"-q", "-o", "shared.txt"};
  const int rounds = 60;
  for (int i = 0; i < rounds; ++i) args.insert(args.end(), wads.begin(), wads.end());
  RunResult first, second;
  std::thread other([&] { second = runProgram(MAPCENSUS_PATH, dir.path(), "", args); });
  first = runProgram(MAPCENSUS_PATH, dir.path(), "", args);
  other.join();
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(second.status, 0) << second.err;
  // The file is the two runs' blocks one after the other, each whole.
  const std::string shared = readFile(dir.file("shared.txt"));
  std::vector<int> count(wads.size(), 0);
  size_t at = 0;
  while (at < shared.size()) {
    size_t k = 0;
    while (k < blocks.size() && shared.compare(at, blocks[k].size(), blocks[k]) != 0) ++k;
    ASSERT_LT(k, blocks.size()) << "a WAD's sections split at byte " << at;
    at += blocks[k].size();
    ++count[k];
  }
  EXPECT_EQ(count, std::vector<int>(wads.size(), 2 * rounds));

  fs::create_directory(dir.file("busy"));
  int held = ::open(dir.file("busy").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  RunResult refused = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "--pictures", "busy", "HEXSMALL.WAD"});
  ::close(held);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, kCensus + "cannot write busy: IN USE BY ANOTHER RUN\n");
  EXPECT_TRUE(filesIn(dir.file("busy")).empty());
}

}  // namespace
