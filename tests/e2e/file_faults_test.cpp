// Hostile files and answers end to end: text-file answers that name a WAD, a
// folder or an input, listings whose entries cannot be read, huge answer
// lines and long listings of lower-case names. Whole screens and files are
// compared; no run may hang, die of a signal or change a WAD.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/e2e_names.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"

namespace {

using namespace std::string_literals;
using screens::kAnotherFile;
using screens::kListingPrompt;
using screens::kSourcePrompt;
using screens::kTextPrompt;
using screens::kWadPrompt;
using screens::typedWadOpening;
using wadbuilder::WadBuilder;

// Every run here is bounded: a program that blocks is killed and the test fails.
constexpr int kSeconds = 20;

// The banner line and its empty line, as a refused answer shows them again.
const std::string kCensusTitle = screens::kCensusBanner + "\n\n";
const std::string kFirstBanner = screens::passBanner(screens::kSiftBanner);
const std::string kCensusFirstBanner = "\f" + kCensusTitle + "\n\n\n";

// A 35-byte WAD whose only lump is MAPINFO holding "map 1" and CR LF.
void writeOneMapInfoWad(const std::string& path) { WadBuilder().add("MAPINFO", "map 1\r\n").writeTo(path); }

void expectCleanEnd(const RunResult& run, const std::string& what) {
  EXPECT_FALSE(run.timedOut) << what;
  EXPECT_EQ(run.signal, 0) << what;
  EXPECT_EQ(run.status, 0) << what;
  EXPECT_EQ(run.err, "") << what;
}

// The refused text-file answer, its message and tone, the banner block again
// showing the refused answer, and QUIT.
std::string refusedThenQuit(const std::string& banner, const std::string& answer, const std::string& message) {
  return "\f" + banner + "\n\n\n" + kTextPrompt + answer + "\n" + message + "\n\a" + banner + answer + "\n\n\n" +
         kTextPrompt + "QUIT\n";
}

// A folder with a WAD, a folder, a FIFO, a renamed WAD and LUMPSIFT's copy of
// a WAD whose MAPINFO begins with a WAD's mark.
class TextFileAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    WadBuilder().add("MAP01", "").add("REJECT", std::string(8, '\0')).add("BEHAVIOR", "").writeTo(dir.file("HEXSMALL.WAD"));
    wad = readFile(dir.file("HEXSMALL.WAD"));
    std::filesystem::create_directory(dir.file("notes.txt"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    writeFile(dir.file("RENAMED.TXT"), wad);
    // Begins with "PWAD" but is no WAD: its header's directory lies past its end.
    writeFile(dir.file("COPIED.TXT"), "PWADMAP.WAD\r\n\r\n\r\nPWAD\xff\xff\xff\x7f" "123\r\n"s);
  }

  TempDir dir;
  std::string wad;
};

TEST_F(TextFileAnswers, AWadAFolderOrAnInputIsNeverTakenWhateverItsName) {
  struct Case {
    std::string answer;
    std::string message;
  };
  const std::string noName = "OOPS! A FILE NAME THEN ENTER.";
  const std::string notPlain = "OOPS! TEXT FILE. NOT A PLAIN FILE!!! TRY AGAIN";
  const Case cases[] = {
      {"HEXSMALL.WAD\\", noName},
      {"hexsmall.wad/", noName},
      {"HEXSMALL.WAD\0.TXT"s, noName},
      {"report\x1b.txt", noName},
      {"notes.txt", notPlain},
      {"NOTES.TXT", notPlain},
      {"pipe.txt", notPlain},
      {"renamed.txt", "OOPS! TEXT FILE. NOT WAD FILE!!! TRY AGAIN"},
  };
  for (const Case& c : cases) {
    RunResult census = runProgram(MAPCENSUS_PATH, dir.path(), lines({c.answer, "QUIT"}), {}, 0, kSeconds);
    expectCleanEnd(census, c.answer);
    // The screen shows the answer through its filter, as it shows every name.
    std::string shown = c.answer;
    for (char& ch : shown) {
      if (static_cast<unsigned char>(ch) < 32) ch = '?';
    }
    EXPECT_EQ(census.out, refusedThenQuit(kCensusTitle, shown, c.message)) << c.answer;
    RunResult sift = runProgram(LUMPSIFT_PATH, dir.path(), lines({c.answer, "QUIT"}), {}, 0, kSeconds);
    expectCleanEnd(sift, c.answer);
    EXPECT_EQ(sift.out, refusedThenQuit("LUMPSIFT for Hexen\n\n", shown, c.message)) << c.answer;
  }
  EXPECT_EQ(readFile(dir.file("HEXSMALL.WAD")), wad);
  EXPECT_EQ(readFile(dir.file("RENAMED.TXT")), wad);
}

TEST_F(TextFileAnswers, ATextFileThatMerelyBeginsWithAWadMarkIsAppendedTo) {
  WadBuilder().add("MAPINFO", "map 1\r\n").writeTo(dir.file("A.WAD"));
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({"copied.txt", "n", "a.wad", "n"}), {}, 0, kSeconds);
  expectCleanEnd(run, "copied.txt");
  EXPECT_EQ(run.out, typedWadOpening("copied.txt", "a.wad") + "A.WAD contains 35 bytes.\nMAPINFO \n" + kAnotherFile +
                         "n\n");
  EXPECT_EQ(readFile(dir.file("COPIED.TXT")),
            "PWADMAP.WAD\r\n\r\n\r\nPWAD\xff\xff\xff\x7f" "123\r\nA.WAD\r\n\r\n\r\nmap 1\r\n\r\n\r\n\r\n\r\n"s);
}

TEST(FileFaults, ACharacterDeviceIsTakenAndWritten) {
  TempDir dir;
  writeOneMapInfoWad(dir.file("A.WAD"));
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({"/dev/null", "n", "a.wad", "n"}), {}, 0, kSeconds);
  expectCleanEnd(run, "/dev/null");
  EXPECT_EQ(run.out, typedWadOpening("/dev/null", "a.wad") + "A.WAD contains 35 bytes.\nMAPINFO \n" + kAnotherFile +
                         "n\n");
}

// Room for the earlier bytes and about two of the three MiB of one copy:
// the copy goes in several writes, and every byte of it is taken back.
TEST(FileFaults, AHugeCopyCutByTheSizeLimitIsTakenBackWhole) {
  TempDir dir;
  std::string huge(3 * 1024 * 1024, 'x');
  WadBuilder().add("MAPINFO", huge).writeTo(dir.file("BIG.WAD"));
  writeFile(dir.file("mi.txt"), "EARLIER\r\n");
  RunResult run =
      runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "n", "big.wad", "n"}), {}, 2 * 1024 * 1024, kSeconds);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "LUMPSIFT: cannot write mi.txt: File too large\n");
  EXPECT_EQ(run.out, typedWadOpening("mi.txt", "big.wad") + "BIG.WAD contains 3145756 bytes.\n");
  EXPECT_EQ(readFile(dir.file("mi.txt")), "EARLIER\r\n");
}

// Listed entries that exist but cannot be read each get their line, and the
// batch goes on to the WADs after them.
TEST(FileFaults, UnreadableListedWadsNeverEndTheBatch) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("FOLDER.WAD"));
  ASSERT_EQ(::mkfifo(dir.file("PIPE.WAD").c_str(), 0600), 0);
  std::filesystem::create_symlink("LOOP.WAD", dir.file("LOOP.WAD"));
  writeOneMapInfoWad(dir.file("LAST.WAD"));
  writeFile(dir.file("LIST.TXT"), "FOLDER.WAD PIPE.WAD LOOP.WAD NU\0L.WAD LAST.WAD\r\n"s);
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "y", "LIST.TXT", "n"}), {}, 0, kSeconds);
  expectCleanEnd(run, "listing");
  EXPECT_EQ(run.out, kFirstBanner + kTextPrompt + "mi.txt\n\n" + kSourcePrompt + "y\n\n" + kListingPrompt +
                         "LIST.TXT\n"
                         "FOLDER.WAD\n"
                         "\n"
                         "\aCANNOT READ FOLDER.WAD -- NOT A PLAIN FILE\n"
                         "**LOADING NEXT FILE**\n"
                         "PIPE.WAD\n"
                         "\aCANNOT READ PIPE.WAD -- NOT A PLAIN FILE\n"
                         "**LOADING NEXT FILE**\n"
                         "LOOP.WAD\n"
                         "\aCANNOT READ LOOP.WAD -- TOO MANY LEVELS OF SYMBOLIC LINKS\n"
                         "**LOADING NEXT FILE**\n"
                         "NU?L.WAD\n"
                         "\aCANNOT READ NU?L.WAD -- INVALID ARGUMENT\n"
                         "**LOADING NEXT FILE**\n"
                         "LAST.WAD\n"
                         "LAST.WAD contains 35 bytes.\n"
                         "MAPINFO \n" +
                         kAnotherFile + "n\n");
  EXPECT_EQ(readFile(dir.file("mi.txt")), "LAST.WAD\r\n\r\n\r\nmap 1\r\n\r\n\r\n\r\n\r\n");
}

TEST(FileFaults, ATypedWadThatIsAFolderRestartsThePass) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("MAPS.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(),
                             lines({"r.txt", "n", "maps.wad", "s", "f", "1", "", "QUIT"}), {}, 0, kSeconds);
  expectCleanEnd(run, "maps.wad");
  const std::string tail =
      "TYPE A NUMBER (1 to 7)? 1\n"
      "\n"
      "\aCANNOT READ MAPS.WAD -- NOT A PLAIN FILE\n"
      "PRESS <enter> TO REDO FROM THE BEGINNING? \n"
      "\f" +
      kCensusTitle + "r.txt\nmaps.wad\n\n" + kTextPrompt + "QUIT\n";
  EXPECT_TRUE(run.out.ends_with(tail)) << run.out;
  EXPECT_FALSE(std::filesystem::exists(dir.file("r.txt")));
}

// A listing that is a folder, a FIFO or the text file being written is
// answered like an empty one.
TEST(FileFaults, AListingThatCannotBeReadOrIsTheTextFileIsAWrongName) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("lists"));
  ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
  writeFile(dir.file("mi.txt"), "A.WAD B.WAD\r\n");
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(),
                             lines({"mi.txt", "y", "lists", "pipe.txt", "MI.TXT", "QUIT"}), {}, 0, kSeconds);
  expectCleanEnd(run, "listings");
  const std::string wrong = "WRONG FILE NAME -- TRY AGAIN\n\n" + kListingPrompt;
  EXPECT_EQ(run.out, kFirstBanner + kTextPrompt + "mi.txt\n\n" + kSourcePrompt + "y\n\n" + kListingPrompt + "lists\n" +
                         wrong + "pipe.txt\n" + wrong + "MI.TXT\n" + wrong + "QUIT\n");
  EXPECT_EQ(readFile(dir.file("mi.txt")), "A.WAD B.WAD\r\n");
}

// The line is read to its end and kept nowhere: the next answer is read as usual.
TEST(FileFaults, AnAnswerLineOfTenMibIsRedoneInLittleMemory) {
  TempDir dir;
  const std::string input = dir.file("answers");
  {
    std::ofstream out(input, std::ios::binary);
    const std::string block(64 * 1024, 'x');
    for (int i = 0; i < 160; ++i) out << block;
    out << "\nQUIT\n";
  }
  RunResult run = testing_support::runProgramOnFile(MAPCENSUS_PATH, dir.path(), input, {}, 0, kSeconds);
  expectCleanEnd(run, "long line");
  EXPECT_EQ(run.out, kCensusFirstBanner + kTextPrompt + std::string(200, 'x') + "...\n" + "Redo from start\n" +
                         kTextPrompt + "QUIT\n");
  // The test process's own size at the fork is counted too: a copy of the line
  // would show. A sanitizer's shadow memory would hide it, so it is not judged there.
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(run.peakKib, 8 * 1024) << run.peakKib;
#endif
}

// A line of exactly 4,096 bytes is still an answer.
TEST(FileFaults, TheLongestAnswerLineIsTaken) {
  TempDir dir;
  const std::string name = "nodir/" + std::string(4090, 'n');
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({name, "n", "a.wad", "QUIT"}), {}, 0, kSeconds);
  expectCleanEnd(run, "4096 bytes");
  EXPECT_EQ(run.out, kCensusFirstBanner + kTextPrompt + name + "\n\n" + "DO YOU WISH TO USE A DIRECTORY FILE (Y/N)? n\n" +
                         "\nFile to be examined (.WAD): ? a.wad\n\nPlayer Mode (S)ingle, (C)ooperative, or (D)eathmatch "
                         "(S/C/D)? QUIT\n");
}

TEST(FileFaults, LongNamesAreCutInMessagesAndScreenLines) {
  TempDir dir;
  writeOneMapInfoWad(dir.file("A.WAD"));
  const std::string longName = "nodir/" + std::string(300, 'r') + ".txt";
  const std::string cut = longName.substr(0, 200) + "...";
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({longName, "n", "a.wad", "n"}), {}, 0, kSeconds);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "LUMPSIFT: cannot open " + cut + ": No such file or directory\n");

  const std::string longWad = std::string(300, 'w') + ".wad";
  RunResult typed = runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "n", longWad, "", "QUIT"}), {}, 0, kSeconds);
  expectCleanEnd(typed, "long WAD name");
  EXPECT_TRUE(typed.out.ends_with("\aMISSPELLED OR MISSING FILE\nPRESS <enter> TO REDO FROM THE BEGINNING? \n\f"
                                  "LUMPSIFT for Hexen\n\nmi.txt\n" +
                                  longWad.substr(0, 200) + "...\n\n" + kTextPrompt + "QUIT\n"))
      << typed.out;
}

// 20,000 WADs that exist only in lower case, each found in its folder.
TEST(FileFaults, ALongListingOfLowerCaseNamesIsHandled) {
  TempDir dir;
  const std::string emptyWad = "PWAD\0\0\0\0\x0c\0\0\0"s;
  std::string listing = " Directory of C:\\HEXEN\r\n\r\n";
  std::string expected = kFirstBanner + kTextPrompt + "mi.txt\n\n" + kSourcePrompt + "y\n\n" + kListingPrompt +
                         "LIST.TXT\n";
  constexpr int kWads = 20000;
  for (int w = 0; w < kWads; ++w) {
    char name[16];
    std::snprintf(name, sizeof name, "W%05d.WAD", w);
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    writeFile(dir.file(lower), emptyWad);
    listing += std::string(name) + (w % 5 == 4 ? "\r\n" : "      ");
    expected += "C:\\HEXEN\\" + std::string(name) + "\n" + (w == 0 ? "\n" : "") + name + " contains 12 bytes.\n";
  }
  writeFile(dir.file("LIST.TXT"), listing);
  RunResult run = runProgram(LUMPSIFT_PATH, dir.path(), lines({"mi.txt", "y", "LIST.TXT", "n"}), {}, 0, 120);
  expectCleanEnd(run, "long listing");
  EXPECT_EQ(run.out, expected + kAnotherFile + "n\n");
  EXPECT_FALSE(std::filesystem::exists(dir.file("mi.txt")));
}

}  // namespace
