// LUMPSIFT's passes end to end: text files named again, DIR /W listings,
// QUIT, text files that cannot be written and the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"

namespace {

using namespace screens;
using namespace testing_support;
using wadbuilder::WadBuilder;

// A 35-byte WAD whose only lump is MAPINFO holding "map 1" and CR LF.
void writeOneMapInfoWad(const std::string& path) { WadBuilder().add("MAPINFO", "map 1\r\n").writeTo(path); }

TEST(LumpsiftFlow, SameInTheSecondPassAppendsToTheSameFile) {
  TempDir dir;
  writeOneMapInfoWad(dir.file("A.WAD"));
  // Two passes of four answers each: text file, listing or not, WAD, another file. SAME stands in
  // for both names in the second pass, once in capitals and once in lower case, so either spelling
  // must be taken.
  RunResult run =
      runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "n", "a.wad", "y", "SAME", "n", "same", "n"}));
  EXPECT_EQ(run.status, 0);
  // The second banner shows the names as they were typed ("a.wad"), while the contains line gives
  // the name in capitals. The 35 bytes are 12 of header, 7 of lump and 16 for its directory entry.
  EXPECT_EQ(run.out, typedWadOpening("mi.txt", "a.wad") +
                         "A.WAD contains 35 bytes.\n"
                         "MAPINFO \n" +
                         kAnotherFile +
                         "y\n" + passBanner(kSiftBanner, "mi.txt", "a.wad") +
                         kTextPrompt + "SAME\n\n" + kSourcePrompt + "n\n\n" + kWadPrompt +
                         "same\n"
                         "\n"
                         "A.WAD contains 35 bytes.\n"
                         "MAPINFO \n" +
                         kAnotherFile + "n\n");
  // Two full copies, each with its own heading: the second pass must neither overwrite the first
  // copy nor skip a WAD already copied.
  EXPECT_EQ(readFile(dir.file("mi.txt")),
            mapInfoCopy("A.WAD", "map 1\r\n") + mapInfoCopy("A.WAD", "map 1\r\n"));
}

TEST(LumpsiftFlow, ExistingTextFileIsAppendedAfterItsContent) {
  TempDir dir;
  writeOneMapInfoWad(dir.file("A.WAD"));
  // Written by an earlier run, without a line end at its end; typed in lower case.
  writeFile(dir.file("NOTES.TXT"), "EARLIER\r\nLAST LINE");
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({"notes.txt", "n", "a.wad", "n"}));
  EXPECT_EQ(run.status, 0);
  // The copy adds no line end of its own in front, so its heading lands on the old last line, as
  // "LAST LINEA.WAD".
  EXPECT_EQ(readFile(dir.file("NOTES.TXT")), "EARLIER\r\nLAST LINE" + mapInfoCopy("A.WAD", "map 1\r\n"));
  // On a case-sensitive file system a second file could appear beside the first; the typed name
  // must find NOTES.TXT instead.
  EXPECT_FALSE(std::filesystem::exists(dir.file("notes.txt")));
}

// The listing and its WADs lie in lists/; the C:\HEXEN of the listing does not exist.
TEST(LumpsiftFlow, ListingCopiesEveryListedWadUnderItsListedName) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("lists"));
  writeOneMapInfoWad(dir.file("lists/ALPHA.WAD"));
  // 51 bytes: 12 of header, 7 of lump data and two entries of 16. MAP02 comes first to show that a
  // lump that is not copied is still named on the screen.
  WadBuilder().add("MAP02", "").add("MAPINFO", "map 2\r\n").writeTo(dir.file("lists/B.WAD"));
  // Folder entries in brackets and the closing count line must not be taken for WADs. GONE.WAD is
  // listed but never created, and Alpha.WAD differs in case from the file on disk.
  writeFile(dir.file("lists/DIR.TXT"),
            "\r\n"
            " Volume in drive C is HEXEN\r\n"
            " Directory of C:\\HEXEN\r\n"
            "\r\n"
            "[.]            [..]           Alpha.WAD      GONE.WAD       B.WAD\r\n"
            "        2 file(s)             86 bytes\r\n");
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "y", "lists/DIR.TXT", "y", "QUIT"}));
  EXPECT_EQ(run.status, 0);
  // The missing WAD rings the bell and the walk goes on to B.WAD without asking anything, so no
  // answer is spent on it.
  EXPECT_EQ(run.out, passBanner(kSiftBanner) + kTextPrompt + "mi.txt\n\n" + kSourcePrompt + "y\n\n" + kListingPrompt +
                         "lists/DIR.TXT\n"
                         "C:\\HEXEN\\Alpha.WAD\n"
                         "\n"
                         "Alpha.WAD contains 35 bytes.\n"
                         "MAPINFO \n"
                         "C:\\HEXEN\\GONE.WAD\n"
                         "\aMISSING FILE\n"
                         "**LOADING NEXT FILE**\n"
                         "C:\\HEXEN\\B.WAD\n"
                         "B.WAD contains 51 bytes.\n"
                         "MAP02   \n"
                         "MAPINFO \n" +
                         kAnotherFile +
                         "y\n" +
                         // The last listed WAD was walked, so the current WAD path is empty.
                         passBanner(kSiftBanner, "mi.txt") +
                         kTextPrompt + "QUIT\n");
  // Headings keep the listing's spelling, "Alpha.WAD", unlike typed names, which are put in
  // capitals. GONE.WAD leaves no trace in the text file.
  EXPECT_EQ(readFile(dir.file("mi.txt")),
            mapInfoCopy("Alpha.WAD", "map 1\r\n") + mapInfoCopy("B.WAD", "map 2\r\n"));
}

TEST(LumpsiftFlow, QuitEndsTheProgramAndWritesNothing) {
  struct Case {
    const char* where;
    std::string input;
    std::string screen;
  };
  // The answers after each QUIT would complete a pass and write mi.txt if the word were taken as
  // an ordinary answer or merely asked again. The spellings also show that case and surrounding
  // blanks do not matter.
  const Case cases[] = {
      {"text-file question", lines({"quit", "mi.txt", "n", "a.wad", "n"}), passBanner(kSiftBanner) + kTextPrompt + "quit\n"},
      {"directory-file question", lines({"mi.txt", " Quit ", "n", "a.wad", "n"}),
       passBanner(kSiftBanner) + kTextPrompt + "mi.txt\n\n" + kSourcePrompt + " Quit \n"},
      {"listing name", lines({"mi.txt", "y", "QUIT", "LIST.TXT", "n"}),
       passBanner(kSiftBanner) + kTextPrompt + "mi.txt\n\n" + kSourcePrompt + "y\n\n" + kListingPrompt + "QUIT\n"},
      {"WAD question", lines({"mi.txt", "n", "QUIT", "a.wad", "n"}),
       passBanner(kSiftBanner) + kTextPrompt + "mi.txt\n\n" + kSourcePrompt + "n\n\n" + kWadPrompt + "QUIT\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeOneMapInfoWad(dir.file("A.WAD"));
    // Lets the "listing name" case run through to a copy if its QUIT were passed over.
    writeFile(dir.file("LIST.TXT"), "A.WAD\r\n");
    RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), c.input);
    EXPECT_EQ(run.status, 0) << c.where;
    EXPECT_EQ(run.err, "") << c.where;
    EXPECT_EQ(run.out, c.screen) << c.where;
    // In three of the cases the text file had already been named, so this also checks that naming
    // it does not create it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("mi.txt"))) << c.where;
  }
}

TEST(LumpsiftFlow, TextFileThatCannotBeWrittenEndsWithStatusOne) {
  // The text file, and the reason the program gives for it.
  const std::pair<std::string, std::string> cases[] = {
      {"nodir/mi.txt", "cannot open nodir/mi.txt: No such file or directory"},
      {"/dev/full", "cannot write /dev/full: No space left on device"},
  };
  // The first file fails when it is opened, as its folder is missing. The second opens, but
  // Linux's /dev/full refuses what is written with "No space left on device".
  for (const auto& [textFile, reason] : cases) {
    TempDir dir;
    writeOneMapInfoWad(dir.file("A.WAD"));
    RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({textFile, "n", "a.wad", "n"}));
    EXPECT_EQ(run.status, 1) << textFile;
    EXPECT_EQ(run.err, "LUMPSIFT: " + reason + "\n");
    // The copy comes before the lump's name line, so the screen stops at the contains line.
    EXPECT_EQ(run.out, typedWadOpening(textFile, "a.wad") + "A.WAD contains 35 bytes.\n") << textFile;
    // A missing folder is reported, not created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nodir")));
  }
}

TEST(LumpsiftFlow, ASizeLimitLeavesOnlyWholeCopies) {
  TempDir dir;
  const std::string filler(1000, '#');
  WadBuilder().add("MAPINFO", filler).add("MAPINFO2", "map 2\r\n").writeTo(dir.file("TWO.WAD"));
  // Room for the first copy (13 + 1000 + 8 bytes) and five bytes of the second.
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "n", "two.wad", "n"}), {}, 1021 + 5);
  // Writing past a file size limit raises SIGXFSZ, which kills a process by default. The program
  // has to outlive it to report the failed write and end with status 1.
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "LUMPSIFT: cannot write mi.txt: File too large\n");
  // 1051 is 12 + 1000 + 7 + 2 * 16. MAPINFO2 is not named because its copy fails first.
  EXPECT_EQ(run.out, typedWadOpening("mi.txt", "two.wad") +
                         "TWO.WAD contains 1051 bytes.\n"
                         "MAPINFO \n");
  // The limit leaves room for the first five bytes of the second copy, "TWO.W", but they must not
  // remain: the file ends after 1021 bytes, at the end of the first copy.
  EXPECT_EQ(readFile(dir.file("mi.txt")), mapInfoCopy("TWO.WAD", filler));
}

TEST(LumpsiftFlow, CommandLine) {
  TempDir dir;
  RunResult help = runProgram(LUMPSIFT_PATH, dir.path(), "", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("LUMPSIFT")) << help.out;
  for (const char* word : {"MAPINFO", "SAME", "QUIT"}) EXPECT_NE(help.out.find(word), std::string::npos) << word;

  RunResult version = runProgram(LUMPSIFT_PATH, dir.path(), "", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("LUMPSIFT ")) << version.out;
  EXPECT_TRUE(version.out.ends_with("\n"));
  // The first line end is also the last character, so there is exactly one.
  EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << "one line";

  // A text file may not have a WAD's name, here given with -o; the command line is refused with
  // status 2 before any work starts.
  RunResult bad = runProgram(LUMPSIFT_PATH, dir.path(), "", {"-o", "mi.wad", "A.WAD"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("mi.wad"), std::string::npos) << bad.err;
  // An empty string would pass this check too, since npos equals size() - 1 when size() is 0; the
  // search for mi.wad above rules that out.
  EXPECT_EQ(bad.err.find('\n'), bad.err.size() - 1) << "one line";
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
