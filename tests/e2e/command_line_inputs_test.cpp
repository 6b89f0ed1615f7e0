// The inputs of a command line beyond named WADs and archives: any file by
// its content, folders searched for WADs and archives, and standard input as
// a WAD, an archive or a listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"
#include "tests/support/unprivileged_run.h"

namespace {

const std::string kSamples = SAMPLES_DIR;

// A message line of MAPCENSUS on standard error.
std::string census(const std::string& line) { return "mapcensus: " + line + "\n"; }

struct InputCase {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  std::string input;  // standard input
  int status;
  std::string err;
  // The output must equal that of these arguments, with no standard input;
  // left empty, the output is empty.
  std::vector<std::string> sameOutAs = {};
  // Run by a user other than root (root reads every folder).
  bool unprivileged = false;
};

class CommandLineInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    small_ = readFile(kSamples + "/HEXSMALL.WAD");
    keep_ = readFile(kSamples + "/HEXKEEP.WAD");
    writeFile(dir_.file("HEXSMALL.WAD"), small_);
    writeFile(dir_.file("small.dat"), small_);
    writeFile(dir_.file("notes.dat"), "not a WAD\n");
    writeFile(dir_.file("empty.dat"), "");
    zip_ = testing_support::zipBytes(dir_, {{"maps/keep.wad", keep_}});
    writeFile(dir_.file("MAPS.BIN"), zip_);
    writeFile(dir_.file("MAPS.PK3"), zip_);
    // A tree: a WAD and an archive in any case, files of other names, a link
    // to a file (taken) and a link to a folder that leads back (not followed).
    std::filesystem::create_directories(dir_.file("tree/a"));
    writeFile(dir_.file("tree/b.WAD"), small_);
    writeFile(dir_.file("tree/a/x.Pk3"), zip_);
    writeFile(dir_.file("tree/a/small.dat"), small_);
    writeFile(dir_.file("tree/a/notes.txt"), "notes\n");
    std::filesystem::create_symlink("../HEXSMALL.WAD", dir_.file("tree/link.wad"));
    std::filesystem::create_symlink(".", dir_.file("tree/a/loop"));
  }

  void check(const InputCase& c) {
    RunResult run = c.unprivileged ? testing_support::runUnprivileged(c.program, dir_.path(), c.input, c.args)
                                   : runProgram(c.program, dir_.path(), c.input, c.args);
    if (testing_support::privilegeNotDropped(run)) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err, c.err) << c.what;
    if (c.sameOutAs.empty()) {
      EXPECT_EQ(run.out, "") << c.what;
      return;
    }
    RunResult reference = runProgram(c.program, dir_.path(), "", c.sameOutAs);
    ASSERT_EQ(reference.status, 0) << c.what << "\n" << reference.err;
    EXPECT_FALSE(run.out.empty()) << c.what;
    EXPECT_EQ(run.out, reference.out) << c.what;
  }

  TempDir dir_;
  std::string small_, keep_, zip_;
};

TEST_F(CommandLineInputs, FilesByContentFoldersAndStandardInput) {
  const std::vector<std::string> csv = {"-f", "csv"};
  auto with = [&csv](std::vector<std::string> more) {
    std::vector<std::string> args = csv;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const InputCase cases[] = {
      {"a text named .dat: refused, and the next one examined", MAPCENSUS_PATH, with({"notes.dat", "HEXSMALL.WAD"}),
       "", 1, census("notes.dat: not a WAD or a PK3/ZIP archive"), with({"HEXSMALL.WAD"})},
      {"an empty file is a missing one", MAPCENSUS_PATH, with({"empty.dat", "HEXSMALL.WAD"}), "", 1,
       census("empty.dat: MISSPELLED OR MISSING FILE"), with({"HEXSMALL.WAD"})},
      {"a missing file of any name", MAPCENSUS_PATH, {"-q", "gone.dat"}, "", 1,
       census("gone.dat: MISSPELLED OR MISSING FILE")},
      {"a folder: its WADs and archives in byte order of their paths", MAPCENSUS_PATH, with({"tree"}), "", 0, "",
       with({"tree/a/x.Pk3", "tree/b.WAD", "tree/link.wad"})},
      {"a folder with a trailing slash", MAPCENSUS_PATH, with({"tree/"}), "", 0, "",
       with({"tree/a/x.Pk3", "tree/b.WAD", "tree/link.wad"})},
      {"mapscout refuses a folder", MAPSCOUT_PATH, {"tree"}, "", 2,
       "mapscout: FILE \"tree\": takes one WAD or PK3/ZIP archive, not a folder\n"},
      {"standard input as a listing", MAPCENSUS_PATH, with({"-l", "-"}), "HEXSMALL.WAD  MAPS.PK3\r\n", 0, "",
       with({"HEXSMALL.WAD"})},
      {"standard input larger than the entry limit", MAPCENSUS_PATH, {"-q", "--entry-limit", "1K", "-", "HEXSMALL.WAD"},
       small_, 1, census("-: LARGER THAN 1024 BYTES")},
      {"standard input of no WAD", MAPCENSUS_PATH, {"-q", "-"}, "text\n", 1,
       census("-: not a WAD or a PK3/ZIP archive")},
      {"standard input twice", MAPCENSUS_PATH, {"-", "-l", "-"}, small_, 2,
       census("--listing \"-\": takes standard input once only, as one FILE or one listing")},
  };
  for (const InputCase& c : cases) check(c);
}

// Every occurrence of `from` in `text` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A WAD or an archive of another name, or on standard input, gives the
// census of the same file named .WAD or .PK3, under its own name: "-" for
// standard input.
TEST_F(CommandLineInputs, AFileByContentKeepsItsNameAndStandardInputIsADash) {
  RunResult named = runProgram(MAPCENSUS_PATH, dir_.path(), "", {"HEXSMALL.WAD"});
  ASSERT_EQ(named.status, 0) << named.err;
  RunResult dat = runProgram(MAPCENSUS_PATH, dir_.path(), "", {"small.dat"});
  ASSERT_EQ(dat.status, 0) << dat.err;
  EXPECT_EQ(dat.out, replaced(named.out, "HEXSMALL.WAD", "SMALL.DAT"));
  RunResult piped = runProgram(MAPCENSUS_PATH, dir_.path(), small_, {"-"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, replaced(named.out, "HEXSMALL.WAD", "-"));

  RunResult archive = runProgram(MAPCENSUS_PATH, dir_.path(), "", {"-f", "csv", "MAPS.PK3"});
  ASSERT_EQ(archive.status, 0) << archive.err;
  RunResult bin = runProgram(MAPCENSUS_PATH, dir_.path(), "", {"-f", "csv", "MAPS.BIN"});
  ASSERT_EQ(bin.status, 0) << bin.err;
  EXPECT_EQ(bin.out, replaced(archive.out, "MAPS.PK3", "MAPS.BIN"));
  RunResult pipedArchive = runProgram(MAPCENSUS_PATH, dir_.path(), zip_, {"-f", "csv", "-"});
  ASSERT_EQ(pipedArchive.status, 0) << pipedArchive.err;
  EXPECT_EQ(pipedArchive.out, replaced(archive.out, "MAPS.PK3", "-"));
}

TEST_F(CommandLineInputs, AFolderThatCannotBeReadIsOneLineAndTheRestGoesOn) {
  std::filesystem::create_directories(dir_.file("tree/locked"));
  writeFile(dir_.file("tree/locked/in.wad"), small_);
  std::filesystem::permissions(dir_.file("tree/locked"), std::filesystem::perms::none);
  check({"an unreadable folder among readable ones", MAPCENSUS_PATH, {"-f", "csv", "tree"}, "", 1,
         census("tree/locked: CANNOT READ FOLDER -- PERMISSION DENIED"),
         {"-f", "csv", "tree/a/x.Pk3", "tree/b.WAD", "tree/link.wad"}, true});
  std::filesystem::permissions(dir_.file("tree/locked"), std::filesystem::perms::owner_all);
}

}  // namespace
