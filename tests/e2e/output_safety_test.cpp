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
#include <functional>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "tests/support/e2e_names.h"
#include "tests/support/pty_session.h"
#include "tests/support/unprivileged_run.h"
#include "tools/wad_builder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

// Where a section of a census report may end: the start, the end, a
// MAPINFO, EXITS, MOVERS or REJECT line, or the blank lines that open a
// map's things after a line that is not blank.
bool endsASection(const std::string& report, size_t at) {
  if (at == 0 || at == report.size()) return true;
  const std::string_view rest = std::string_view(report).substr(at);
  for (std::string_view opening : {"MAPINFO lump ", "EXITS :", "MOVERS ", "REJECT "}) {
    if (rest.starts_with(opening)) return true;
  }
  const std::string_view before = std::string_view(report).substr(0, at);
  return before.ends_with("\r\n") && !before.ends_with("\r\n\r\n") && rest.starts_with("\r\n\r\n");
}

// Finding 5: each catchable signal sent while MAPCENSUS appends a large
// report ends the run by that signal, and the file holds only whole sections.
TEST(OutputSafety, ASignalDuringALargeReportLeavesOnlyWholeSections) {
  Samples dir;
  std::vector<std::string> args = {"-q", "-o", "whole.txt"};
  // Long enough that the last signal, 80 ms in, still comes amid the writes
  // at -j above 1, where sections are joined into few writes.
  constexpr size_t kRounds = 6000;
  for (size_t i = 0; i < kRounds; ++i) args.insert(args.end(), {"HEXSAMPL.WAD", "HEXKEEP.WAD", "HEXSMALL.WAD"});
  RunResult plain = runProgram(MAPCENSUS_PATH, dir.path(), "", args);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string whole = readFile(dir.file("whole.txt"));
  size_t sections = 0;
  for (size_t at = 1; at <= whole.size(); ++at) sections += endsASection(whole, at);
  // The three WADs hold two MAPINFO lines and five maps, each of four
  // sections (things, EXITS, MOVERS, REJECT): every section end is found.
  ASSERT_EQ(sections, kRounds * (2 + 5 * 4));
  args[2] = "cut.txt";
  const std::string out = dir.file("cut.txt");
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (int delayMs : {0, 1, 2, 5, 10, 20, 40, 80}) {
      fs::remove(out);
      pid_t pid = startProgram(MAPCENSUS_PATH, dir.path().string(), args);
      ASSERT_GT(pid, 0);
      // Sent once the report has begun to reach the file.
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      auto started = [&] { return fs::exists(out) && fs::file_size(out) > 0; };
      while (!started() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      ::kill(pid, signal);
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " after " << delayMs << " ms";
      const std::string kept = readFile(out);
      EXPECT_LT(kept.size(), whole.size()) << signal;
      EXPECT_TRUE(whole.starts_with(kept)) << signal;
      EXPECT_TRUE(endsASection(whole, kept.size())) << signal << ": cut at byte " << kept.size();
    }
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

// Finding 8: a picture whose name cannot be made (a folder stands there) is
// one warning line; the batch goes on to the next WAD and ends with status 1.
TEST(OutputSafety, APictureThatCannotBeMadeIsOneWarningAndTheBatchGoesOn) {
  Samples dir;
  fs::create_directories(dir.file("pics/HEXSMALL-MAP01-SKILL1.svg"));
  writeFile(dir.file("pics/HEXSMALL-MAP01-SKILL1.svg/kept"), "kept");
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "",
                             {"-q", "-s", "1", "-o", "report.txt", "--pictures", "pics", "HEXSMALL.WAD", "HEXKEEP.WAD"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, kCensus + "cannot write pics/HEXSMALL-MAP01-SKILL1.svg: Is a directory\n");
  EXPECT_EQ(indexed(readFile(dir.file("pics/index.html"))), (std::vector<std::string>{"HEXKEEP-MAP01-SKILL1.svg"}));
  EXPECT_EQ(filesIn(dir.file("pics")),
            (std::set<std::string>{"HEXKEEP-MAP01-SKILL1.svg", "HEXSMALL-MAP01-SKILL1.svg", "index.html"}));
  EXPECT_EQ(readFile(dir.file("pics/HEXSMALL-MAP01-SKILL1.svg/kept")), "kept");
  // Both WADs are still in the report.
  const std::string report = readFile(dir.file("report.txt"));
  EXPECT_NE(report.find("HEXSMALL"), std::string::npos);
  EXPECT_NE(report.find("HEXKEEP"), std::string::npos);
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
  int held = ::open(dir.file("busy").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  RunResult refused = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "--pictures", "busy", "HEXSMALL.WAD"});
  ::close(held);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, kCensus + "cannot write busy: IN USE BY ANOTHER RUN\n");
  EXPECT_TRUE(filesIn(dir.file("busy")).empty());

  // At a terminal the run says so and waits for the folder.
  held = ::open(dir.file("busy").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  testing_support::PtySession waiting(MAPCENSUS_PATH, dir.path().string(),
                                      {"-q", "-s", "1", "--pictures", "busy", "HEXSMALL.WAD"});
  EXPECT_TRUE(waiting.waitFor(kCensus + "busy: IN USE BY ANOTHER RUN -- WAITING"));
  EXPECT_TRUE(filesIn(dir.file("busy")).empty());
  ::close(held);
  EXPECT_EQ(waiting.exitStatus(std::chrono::seconds(20)), 0);
  EXPECT_EQ(filesIn(dir.file("busy")), (std::set<std::string>{"HEXSMALL-MAP01-SKILL1.svg", "index.html"}));
}

}  // namespace

namespace {

enum class Where { standardOutput, textFile, terminal };

struct InjectionCase {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  Where where;
  std::string shown;  // what the hostile name is written as
};

// Finding 12: no name sends commands to a terminal, and no name can begin a
// report line of its own, in any output.
TEST(OutputSafety, NoNameInjectsLinesOrTerminalCommands) {
  Samples dir;
  const std::string wad = readFile(dir.file("HEXSMALL.WAD"));
  testing_support::writeZip(dir.file("M.PK3"), {{"maps/a\r\nEVIL.wad", wad}});
  testing_support::writeZip(dir.file("x\nEVIL.pk3"), {{"MAPINFO.txt", "map 1 \"ONE\"\n"}});
  const std::string escapes = "\x1b]0;PWNED\a\x1b[2J.WAD";
  writeFile(dir.file(escapes), wad);
  fs::create_directory(dir.file("listed"));
  writeFile(dir.file("listed/\x1b[2J.wad"), wad);
  const InjectionCase cases[] = {
      {"an entry name in text output", MAPCENSUS_PATH, {"-s", "1", "M.PK3"}, Where::standardOutput,
       "% & M.PK3:maps/a??EVIL.wad\n"},
      {"an entry name in the report", MAPCENSUS_PATH, {"-q", "-s", "1", "-o", "r.txt", "M.PK3"}, Where::textFile,
       "% & M.PK3:maps/a??EVIL.wad\r\n"},
      {"an archive name in a copy's heading", LUMPSIFT_PATH, {"x\nEVIL.pk3"}, Where::standardOutput, "X?EVIL.PK3\r\n"},
      {"an archive name in a copied file", LUMPSIFT_PATH, {"-o", "r.txt", "x\nEVIL.pk3"}, Where::textFile,
       "X?EVIL.PK3\r\n"},
      {"escapes in a WAD name at a terminal", MAPCENSUS_PATH, {"-s", "1", "--", escapes}, Where::terminal,
       "% & ?]0;PWNED??[2J.WAD"},
      {"escapes in a listed name at a terminal", WADLISTING_PATH, {"listed"}, Where::terminal, "?[2J.WAD"},
  };
  for (const InjectionCase& c : cases) {
    std::string output;
    if (c.where == Where::terminal) {
      testing_support::PtySession session(c.program, dir.path().string(), c.args);
      EXPECT_EQ(session.exitStatus(std::chrono::seconds(20)), 0) << c.what;
      output = session.output();
      EXPECT_EQ(output.find('\x1b'), std::string::npos) << c.what;
      EXPECT_EQ(output.find('\a'), std::string::npos) << c.what;
    } else {
      fs::remove(dir.file("r.txt"));
      RunResult run = runProgram(c.program, dir.path(), "", c.args);
      EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
      output = c.where == Where::textFile ? readFile(dir.file("r.txt")) : run.out;
      EXPECT_EQ(output.find("\nEVIL"), std::string::npos) << c.what;
    }
    EXPECT_NE(output.find(c.shown), std::string::npos) << c.what << ": " << output.substr(0, 300);
  }
}

}  // namespace

namespace {

uint16_t le16At(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}
uint32_t le32At(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(le16At(bytes, at)) | static_cast<uint32_t>(le16At(bytes, at + 2)) << 16;
}
void put16(std::string& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}
void put32(std::string& bytes, size_t at, uint32_t value) {
  put16(bytes, at, value & 0xFFFF);
  put16(bytes, at + 2, value >> 16);
}

// A one-entry archive whose central directory is rewritten by `change`,
// which is handed the single central entry and returns the new directory.
std::string rewrittenArchive(const TempDir& dir, const std::string& wad,
                             const std::function<std::string(const std::string&)>& change) {
  std::string bytes = testing_support::zipBytes(dir, {{"maps/one.wad", wad, true}});
  const size_t end = bytes.size() - 22;
  const size_t centralAt = le32At(bytes, end + 16);
  const std::string central = bytes.substr(centralAt, end - centralAt);
  const std::string directory = change(central);
  std::string record = bytes.substr(end);
  put16(record, 8, static_cast<uint32_t>(directory.size() / central.size()));
  put16(record, 10, static_cast<uint32_t>(directory.size() / central.size()));
  put32(record, 12, static_cast<uint32_t>(directory.size()));
  return bytes.substr(0, centralAt) + directory + record;
}

// Findings 9 and 14: entries that share their data make the archive damaged,
// an entry whose data lie past the end says so, and the bytes unpacked from
// one archive are bounded.
TEST(OutputSafety, OverlappingLyingAndLargeArchivesAreRefused) {
  Samples dir;
  const std::string wad = readFile(dir.file("HEXSMALL.WAD"));
  // Forty central entries, all pointing at the one local header.
  writeFile(dir.file("SHARED.PK3"), rewrittenArchive(dir, wad, [](const std::string& central) {
              std::string many;
              for (int i = 0; i < 40; ++i) many += central;
              return many;
            }));
  writeFile(dir.file("PAST.PK3"), rewrittenArchive(dir, wad, [](const std::string& central) {
              std::string moved = central;
              put32(moved, 42, 0x7FFFFFF0);
              return moved;
            }));
  testing_support::writeZip(dir.file("TWO.PK3"), {{"maps/a.wad", wad}, {"maps/b.wad", wad}});
  struct ArchiveCase {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string limit = std::to_string(wad.size() + wad.size() / 2);
  const ArchiveCase cases[] = {
      {{"SHARED.PK3"}, kCensus + "SHARED.PK3: DAMAGED ARCHIVE -- OVERLAPPING ENTRIES\n"},
      {{"PAST.PK3"}, kCensus + "PAST.PK3:maps/one.wad: DAMAGED ENTRY -- DATA PAST THE END OF THE ARCHIVE\n"},
      {{"--archive-limit", limit, "TWO.PK3"},
       kCensus + "TWO.PK3:maps/b.wad: DAMAGED ENTRY -- THE ARCHIVE UNPACKS TO OVER " + limit + " BYTES\n"},
  };
  for (const ArchiveCase& c : cases) {
    std::vector<std::string> args = {"-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", args);
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
}

// Finding 14: with SIGPIPE ignored, a closed standard output ends the run at
// once, before the next WADs are examined.
TEST(OutputSafety, AClosedStandardOutputEndsTheRunAtOnce) {
  Samples dir;
  int out[2], err[2];
  ASSERT_EQ(::pipe(out), 0);
  ASSERT_EQ(::pipe(err), 0);
  const int wads = 300;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_IGN);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]);
    ::close(out[1]);
    ::close(err[0]);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    std::vector<std::string> args = {MAPCENSUS_PATH, "-o", "r.txt"};
    for (int i = 0; i < wads; ++i) args.push_back("HEXSAMPL.WAD");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(MAPCENSUS_PATH, argv.data());
    ::_exit(127);
  }
  ::close(out[0]);  // nobody reads standard output
  ::close(out[1]);
  ::close(err[1]);
  std::string messages;
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) messages.append(buffer, static_cast<size_t>(n));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(messages, kCensus + "cannot write standard output\n");
  const std::string report = readFile(dir.file("r.txt"));
  size_t blocks = 0;
  for (size_t at = report.find("MAPINFO lump for"); at != std::string::npos; at = report.find("MAPINFO lump for", at + 1)) {
    ++blocks;
  }
  EXPECT_LT(blocks, 10u);
}

}  // namespace

namespace {

// Finding 14: a folder that may not be searched gives the permission reason,
// not a missing file, for a typed name and for a WAD of a listing (whose
// path is in DOS form). Root searches every folder, so a test run as root
// runs the programs as nobody.
TEST(OutputSafety, AFolderThatMayNotBeSearchedGivesThePermissionReason) {
  Samples dir;
  fs::create_directory(dir.file("LOCKED"));
  fs::copy_file(dir.file("HEXSMALL.WAD"), dir.file("LOCKED/IN.WAD"));
  writeFile(dir.file("LIST.DIR"), " Directory of " + dir.file("LOCKED") + "\r\n\r\nIN.WAD\r\n\r\n");
  const std::string listed = dir.file("LOCKED") + "\\IN.WAD";
  fs::permissions(dir.file("LOCKED"), fs::perms::none);
  const std::string kDenied = "CANNOT READ -- PERMISSION DENIED\n";
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    std::string input;
    std::string expected;  // standard error after the program's name, or a part of the dialogue's output
  };
  const std::vector<Case> cases = {
      {"a typed name", MAPCENSUS_PATH, {"-q", "LOCKED/IN.WAD"}, "", "LOCKED/IN.WAD: " + kDenied},
      {"a typed name, MAPSCOUT", MAPSCOUT_PATH, {"LOCKED/IN.WAD"}, "", "LOCKED/IN.WAD: " + kDenied},
      {"a listed WAD", MAPCENSUS_PATH, {"-q", "-l", "LIST.DIR"}, "", listed + ": " + kDenied},
      {"a listed WAD in the dialogue", MAPCENSUS_PATH, {}, lines({"r.txt", "y", "LIST.DIR", "c", "fc", "c", "1", "n"}),
       "\aCANNOT READ IN.WAD -- PERMISSION DENIED\n**LOADING NEXT FILE**\n"},
  };
  for (const Case& c : cases) {
    RunResult run = testing_support::runUnprivileged(c.program, dir.path(), c.input, c.args);
    if (testing_support::privilegeNotDropped(run)) GTEST_SKIP() << run.err;
    if (c.input.empty()) {
      EXPECT_EQ(run.status, 1) << c.what;
      EXPECT_EQ(run.err, fs::path(c.program).filename().string() + ": " + c.expected) << c.what;
    } else {
      EXPECT_EQ(run.status, 0) << c.what << "\n" << run.err;
      EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.what << "\n" << run.out;
    }
  }
  fs::permissions(dir.file("LOCKED"), fs::perms::owner_all);
}

}  // namespace
