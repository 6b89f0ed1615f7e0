// wadlisting run as a script runs it, and its listing read back by MAPCENSUS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/e2e_names.h"

namespace {

namespace fs = std::filesystem;

// Missing parent folders are made first, since copy_file does not create them. copy_file also
// throws when the target exists, so each target may be used once per temporary folder.
void copySample(const std::string& sample, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(fs::path(SAMPLES_DIR) / sample, to);
}

TEST(Wadlisting, ItsListingOfLowerCaseCopiesFindsEveryWad) {
  TempDir dir;
  // The copies get lower-case names while the listing prints upper case, so the census finds them
  // only if it matches a listed name to a file whose case differs.
  copySample("HEXSAMPL.WAD", dir.path() / "wads" / "hexsampl.wad");
  copySample("HEXSMALL.WAD", dir.path() / "wads" / "more" / "hexsmall.wad");
  // The folder is given relative to the working directory, yet the headings expected below carry
  // its whole path. That path lets a census started in another folder reach the WADs.
  RunResult listing = runProgram(WADLISTING_PATH, dir.path(), "", {"-r", "wads"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(listing.err, "");
  const std::string wads = (dir.path() / "wads").string();
  // The match is exact: a heading, a blank line, the names and another blank line for each folder,
  // with CR LF throughout. The subfolder comes after its parent and only because of -r.
  EXPECT_EQ(listing.out, " Directory of " + wads + "\r\n\r\nHEXSAMPL.WAD\r\n\r\n" +  //
                             " Directory of " + wads + "/more\r\n\r\nHEXSMALL.WAD\r\n\r\n");
  // Kept away from the WADs, so each is found by the listing's directory lines.
  fs::create_directory(dir.path() / "lists");
  // The listing is saved byte for byte as the program printed it, and the census opens it by its
  // bare name because it runs in lists.
  writeFile(dir.file("lists/FILES.DIR"), listing.out);
  // One answer per prompt, in the order the dialogue asks. A prompt added or moved in the dialogue
  // shifts every later answer, so this list and the one for the second run must change together.
  const std::string answers = lines({"report.txt", "y", "FILES.DIR", "c", "fc", "c", "7", "n"});
  RunResult census = runProgram(MAPCENSUS_PATH, (dir.path() / "lists").string(), answers);
  EXPECT_EQ(census.status, 0) << census.err;
  EXPECT_EQ(census.out.find("MISSING FILE"), std::string::npos) << census.out;
  // The shown path is the heading's folder, a backslash and the listed name, so a subfolder's path
  // mixes both separators. The leading newline pins each text to the start of a line.
  for (const std::string& shown :
       std::vector<std::string>{"\n" + wads + "\\HEXSAMPL.WAD\n", "\nHEXSAMPL.WAD contains ",
                                "\n" + wads + "/more\\HEXSMALL.WAD\n", "\nHEXSMALL.WAD contains "}) {
    EXPECT_NE(census.out.find(shown), std::string::npos) << shown;
  }

  // The same report as from the samples' own DOS listing beside the samples.
  fs::create_directory(dir.path() / "dos");
  for (const char* sample : {"HEXSAMPL.WAD", "HEXSMALL.WAD", "SAMPLES.DIR"}) {
    copySample(sample, dir.path() / "dos" / sample);
  }
  // Same answers apart from the listing's name. The two runs work in different folders, so the
  // reports can match only if no folder path gets into them.
  RunResult dos = runProgram(MAPCENSUS_PATH, (dir.path() / "dos").string(),
                             lines({"report.txt", "y", "SAMPLES.DIR", "c", "fc", "c", "7", "n"}));
  EXPECT_EQ(dos.status, 0) << dos.err;
  std::string report = readFile(dir.file("lists/report.txt"));
  // Without this check two empty reports would compare equal and the test would pass.
  EXPECT_FALSE(report.empty());
  EXPECT_EQ(report, readFile(dir.file("dos/report.txt")));
}

TEST(Wadlisting, WarningsAndExitStatus) {
  TempDir dir;
  // The twin names need a file system that tells case apart; elsewhere the second write would
  // replace the first file and no clash would arise.
  for (const char* name : {"a.wad", "my map.wad", "twin.wad", "TWIN.WAD"}) writeFile(dir.file(name), "");
  const std::string folder = dir.path().string();
  struct Case {
    std::string what;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const std::string listed = " Directory of " + folder + "\r\n\r\nA.WAD\r\n\r\n";
  // Names left out are warnings and keep status 0, while an unreadable folder gives 1 and a usage
  // error 2. Both twins are dropped, not just the second. The warnings come in byte order:
  // TWIN.WAD, my map.wad, twin.wad, as capitals sort before small letters. After -- a lone - is a
  // folder name like any other.
  const std::vector<Case> cases = {
      {"names left out",
       {folder},
       0,
       listed,
       "wadlisting: left out " + folder +
           "/TWIN.WAD: another name is TWIN.WAD in upper case too\n"
           "wadlisting: left out " +
           folder +
           "/my map.wad: a blank in the name\n"
           "wadlisting: left out " +
           folder + "/twin.wad: another name is TWIN.WAD in upper case too\n"},
      {"a missing folder among others",
       {"--", folder + "/gone", "-"},
       1,
       "",
       "wadlisting: cannot read folder " + folder +
           "/gone: No such file or directory\n"
           "wadlisting: cannot read folder " +
           folder + "/-: No such file or directory\n"},
      {"no folder", {"-r"}, 2, "", "wadlisting: name at least one folder (try --help)\n"},
      {"an unknown option", {"-x", folder}, 2, "", "wadlisting: unknown option '-x' (try --help)\n"},
  };
  for (const Case& c : cases) {
    RunResult run = runProgram(WADLISTING_PATH, folder, "", c.args);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
  }
}

TEST(Wadlisting, HelpAndVersion) {
  TempDir dir;
  RunResult help = runProgram(WADLISTING_PATH, dir.path(), "", {"--help"});
  EXPECT_EQ(help.status, 0);
  // Only the start of the help is pinned, so the rest of its wording can change freely.
  EXPECT_TRUE(help.out.starts_with("usage: wadlisting [-r] FOLDER...\n")) << help.out;
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  RunResult version = runProgram(WADLISTING_PATH, dir.path(), "", {"--version"});
  EXPECT_EQ(version.status, 0);
  // The version number itself is left open, so a new release does not break the test.
  EXPECT_TRUE(version.out.starts_with("wadlisting ")) << version.out;
}

}  // namespace
