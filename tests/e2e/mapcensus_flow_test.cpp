// MAPCENSUS's dialogue run end to end: the whole screen transcript and the
// report file compared byte for byte. Off a terminal the program echoes each
// answer after its prompt, clears the screen with a form feed and sounds a
// tone as one BEL byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tools/wad_builder.h"

namespace {

using namespace screens;
using namespace testing_support;
using wadbuilder::WadBuilder;

// The option questions answered c, fc, c, 1.
const std::string kOptionsCoopFcSkill1 = kModePrompt + "c\n\n" + kClassList + kClassPrompt + "fc\n\n" +
                                         kOwnClassPrompt + "c\n\n" + kSkillMenuTitle +
                                         " 1) SQUIRE and KNIGHT\n"
                                         " 1) ALTAR BOY and ACOLYTE\n"
                                         " 2) WARRIOR\n"
                                         " 2) PRIEST\n"
                                         " 3) BERSERKER and TITAN\n"
                                         " 3) CARDINAL PUF and POPE\n" +
                                         kCombinations + kSkillPrompt + "1\n";

// A map without things, lines or sectors: 76 bytes, one REJECT line in the report.
void writeRejectOnlyWad(const std::string& path, size_t rejectBytes = 16) {
  // The size follows from the WAD layout: a 12-byte header, three 16-byte directory entries and
  // the REJECT bytes, since the two markers are empty. The default gives 12 + 48 + 16 = 76, and 32
  // REJECT bytes give 92. Tests that expect a "contains" line depend on these sums.
  WadBuilder().add("MAP01", "").add("REJECT", std::string(rejectBytes, '\0')).add("BEHAVIOR", "").writeTo(path);
}

// Names are padded with spaces to the eight characters of a lump name, so the trailing blanks
// count in the comparisons.
const std::string kRejectOnlyScreen =
    "MAP01   \n"
    "REJECT  \n"
    "BEHAVIOR\n";

// "SAME" at the text-file question takes the earlier report name and "same" at the WAD question
// the earlier WAD, so case does not matter. The two identical lines in report.txt show that the
// second pass adds to the file instead of replacing it.
TEST(MapcensusFlow, TwoPassesWithSameAppendToOneReport) {
  TempDir dir;
  writeRejectOnlyWad(dir.file("A.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(),
                             lines({"report.txt", "n", "a.wad", "c", "fc", "c", "1", "y", "SAME", "n", "same", "c", "fc",
                                    "c", "1", "n"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Both passes ask these questions in the same words, so the two halves of the transcript differ
  // only in the banner and the typed names. The banner repeats a.wad as typed, while the contains
  // line shows the name as it stands on disk, A.WAD.
  const std::string pass = kSourcePrompt + "n\n\n" + kWadPrompt;
  EXPECT_EQ(run.out, passBanner(kCensusBanner) + kTextPrompt + "report.txt\n\n" + pass + "a.wad\n\n" +
                         kOptionsCoopFcSkill1 + "\nA.WAD contains 76 bytes.\n" + kRejectOnlyScreen + kAnotherFile +
                         "y\n" + passBanner(kCensusBanner, "report.txt", "a.wad") + kTextPrompt + "SAME\n\n" + pass + "same\n\n" +
                         kOptionsCoopFcSkill1 + "\nA.WAD contains 76 bytes.\n" + kRejectOnlyScreen + kAnotherFile +
                         "n\n");
  EXPECT_EQ(readFile(dir.file("report.txt")),
            "REJECT HAS  16     BYTES \r\n"
            "REJECT HAS  16     BYTES \r\n");
}

TEST(MapcensusFlow, ListingOfThreeWadsWithTheSecondMissing) {
  TempDir dir;
  writeRejectOnlyWad(dir.file("A.WAD"), 16);
  writeRejectOnlyWad(dir.file("C.WAD"), 32);
  // The "Directory of" line supplies the path put before each name on the screen. The bracketed
  // directory entries and the totals line must not be taken for WADs. The files themselves lie in
  // the temporary directory, so they are found there although the screen shows C:\HEXEN.
  writeFile(dir.file("LIST.DIR"),
                             "\r\n Volume in drive C has no label\r\n Directory of C:\\HEXEN\r\n\r\n"
                             "[.]            [..]           A.WAD          GONE.WAD       C.WAD\r\n"
                             "        3 file(s)        152 bytes\r\n");
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(),
                             lines({"report.txt", "y", "LIST.DIR", "c", "fc", "c", "1", "n"}));
  EXPECT_EQ(run.status, 0);
  // The option questions come once, after the first path is shown, and their answers serve the
  // whole listing. That is why C.WAD follows its path directly, without a second dialogue.
  EXPECT_EQ(run.out, passBanner(kCensusBanner) + kTextPrompt + "report.txt\n\n" + kSourcePrompt +
                         "y\n"
                         "\n" +
                         kListingPrompt + "LIST.DIR\n"
                         "C:\\HEXEN\\A.WAD\n" +
                         kOptionsCoopFcSkill1 + "\nA.WAD contains 76 bytes.\n" + kRejectOnlyScreen +
                         "C:\\HEXEN\\GONE.WAD\n"
                         "\aMISSING FILE\n"
                         "**LOADING NEXT FILE**\n"
                         "C:\\HEXEN\\C.WAD\n"
                         "C.WAD contains 92 bytes.\n" +
                         kRejectOnlyScreen + kAnotherFile + "n\n");
  EXPECT_EQ(readFile(dir.file("report.txt")),
            "REJECT HAS  16     BYTES \r\n"
            "REJECT HAS  32     BYTES \r\n");
}

TEST(MapcensusFlow, ListingWhoseLastWadIsMissingKeepsItsPathForTheNextPass) {
  TempDir dir;
  writeRejectOnlyWad(dir.file("A.WAD"));
  // With no "Directory of" line the names stand without a path, so the next banner shows plain
  // GONE.WAD.
  writeFile(dir.file("LIST.DIR"), "A.WAD GONE.WAD");
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "y", "LIST.DIR", "s", "f", "1", "y", "QUIT"}));
  EXPECT_EQ(run.status, 0);
  // The banner of the next pass shows the missing listed WAD as the current WAD.
  const std::string tail = kAnotherFile + "y\n" + passBanner(kCensusBanner, "r.txt", "GONE.WAD") + kTextPrompt + "QUIT\n";
  // The sizes are unsigned, so a transcript shorter than the tail would make the subtraction wrap
  // and substr throw. Stopping here gives a readable failure instead.
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
  EXPECT_NE(run.out.find("GONE.WAD\n\aMISSING FILE\n**LOADING NEXT FILE**\n"), std::string::npos);
}

// A missing WAD is noticed after the options are answered, not when its name is typed. The first
// QUIT merely answers the redo prompt and the pass starts over; the second, at the text-file
// question, ends the program.
TEST(MapcensusFlow, MissingTypedWadRestartsFromTheBanner) {
  TempDir dir;
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(),
                             lines({"report.txt", "n", "nothere.wad", "c", "fc", "c", "1", "QUIT", "QUIT"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, passBanner(kCensusBanner) + kTextPrompt + "report.txt\n\n" + kSourcePrompt + "n\n\n" + kWadPrompt +
                         "nothere.wad\n\n" + kOptionsCoopFcSkill1 +
                         "\n"
                         "\aMISSPELLED OR MISSING FILE\n"
                         "PRESS <enter> TO REDO FROM THE BEGINNING? QUIT\n" +
                         passBanner(kCensusBanner, "report.txt", "nothere.wad") + kTextPrompt + "QUIT\n");
  // Naming a report does not create it, so a pass that found no WAD leaves no empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.file("report.txt")));
}

TEST(MapcensusFlow, DamagedWadsTakeTheMissingFilePath) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  std::string header = "PWAD";
  // The first entry is converted from a C string, which stops at the first zero byte, so its file
  // has 5 bytes, fewer than the 12 of a header. The others give explicit lengths to keep their
  // zeros. The second is sound but for its mark. The third has a little-endian lump count of
  // 0x80000001. The fourth claims two entries at offset 12, which would end at 12 + 32 = 44 in a
  // file of 28 bytes.
  const Case cases[] = {
      {"PWAD\1\0\0", "DAMAGED FILE -- TOO SHORT FOR A WAD HEADER"},
      {"ZWAD" + std::string("\0\0\0\0\x0C\0\0\0", 8), "DAMAGED FILE -- NOT A WAD (NO IWAD OR PWAD MARK)"},
      {header + std::string("\1\0\0\x80\x0C\0\0\0", 8) + std::string(16, '\0'),
       "DAMAGED FILE -- LUMP COUNT OR DIRECTORY OFFSET TOO LARGE"},
      {header + std::string("\2\0\0\0\x0C\0\0\0", 8) + std::string(16, '\0'),
       "DAMAGED FILE -- DIRECTORY GOES PAST THE END OF THE FILE"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.file("BAD.WAD"), c.bytes);
    RunResult run =
        runProgram(MAPCENSUS_PATH, dir.path(), lines({"report.txt", "n", "bad.wad", "c", "fc", "c", "1", "", "QUIT"}));
    EXPECT_EQ(run.status, 0);
    // The bell comes after the damage message, just before the redo prompt, whereas for a missing
    // file it comes before the message. The contains line still appears, with the real size of the
    // damaged file.
    const std::string expected = "\nBAD.WAD contains " + std::to_string(c.bytes.size()) + " bytes.\n" + c.message +
                                 "\n\aPRESS <enter> TO REDO FROM THE BEGINNING? \n" +
                                 passBanner(kCensusBanner, "report.txt", "bad.wad") + kTextPrompt + "QUIT\n";
    ASSERT_GE(run.out.size(), expected.size()) << c.message;
    EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected) << c.message;
    EXPECT_FALSE(std::filesystem::exists(dir.file("report.txt")));
  }
}

TEST(MapcensusFlow, FifoNamedLikeAWadDoesNotHang) {
  TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer opens it, which is how a plain open
  // could hang here. The spare answers at the end suit either outcome: QUIT ends a restarted
  // dialogue, and "n" ends the another-file question, where QUIT is refused.
  ASSERT_EQ(::mkfifo(dir.file("PIPE.WAD").c_str(), 0600), 0);
  // Nothing ever writes to the FIFO. What the program answers is not settled
  // here, only that it ends by itself.
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(),
                             lines({"report.txt", "n", "pipe.wad", "c", "fc", "c", "1", "", "QUIT", "n"}));
  EXPECT_NE(run.status, -1) << "killed after hanging";
}

TEST(MapcensusFlow, QuitEndsTheProgramWhereItIsAllowed) {
  // Each row holds the answers that lead up to one question, and the loop then types QUIT at that
  // question.
  const std::vector<std::string> before[] = {
      {},                                                  // text-file question
      {"r.txt"},                                           // directory-file question
      {"r.txt", "y"},                                      // listing name, before its checks
      {"r.txt", "n"},                                      // WAD question
      {"r.txt", "n", "a.wad"},                             // player mode
      {"r.txt", "n", "a.wad", "c"},                        // player type
      {"r.txt", "n", "a.wad", "c", "fc"},                  // own type
  };
  for (const auto& answers : before) {
    // A new directory for each row keeps the r.txt check from seeing what an earlier row left.
    TempDir dir;
    writeRejectOnlyWad(dir.file("A.WAD"));
    const std::string input = lines(answers);
    // The blanks and small letters test that QUIT is recognised loosely while the echo stays
    // exactly as typed. The "n" after it is spare input: if the program went on, more text would
    // follow the echoed quit and the ending would not match.
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), input + " quit \n" + "n\n");
    EXPECT_EQ(run.status, 0) << input;
    EXPECT_TRUE(run.out.ends_with("?  quit \n")) << input;
    EXPECT_FALSE(std::filesystem::exists(dir.file("r.txt")));
  }
}

TEST(MapcensusFlow, QuitIsRefusedAtSkillAndAnotherFileQuestions) {
  TempDir dir;
  writeRejectOnlyWad(dir.file("A.WAD"));
  RunResult run =
      runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "n", "a.wad", "s", "m", "QUIT", "2", "QUIT", "maybe", "n"}));
  EXPECT_EQ(run.status, 0);
  const std::string skill =
      kSkillMenuTitle + " 1) APPRENTICE and ENCHANTER\n 2) SORCERER\n 3) WARLOCK and ARCHIMAGE\n" + kCombinations;
  // The two questions refuse differently. The skill question prints "Redo from start" and repeats
  // its prompt without the menu, while the another-file question sounds the bell and asks again.
  const std::string expected = skill + kSkillPrompt + "QUIT\nRedo from start\n" + kSkillPrompt + "2\n\n" +
                               "A.WAD contains 76 bytes.\n" + kRejectOnlyScreen + kAnotherFile + "QUIT\n\a" +
                               kAnotherFile + "maybe\n\a" + kAnotherFile + "n\n";
  ASSERT_GE(run.out.size(), expected.size());
  EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected);
}

TEST(MapcensusFlow, EndOfInputEndsTheProgramQuietly) {
  TempDir dir;
  writeRejectOnlyWad(dir.file("A.WAD"));
  // Input stops after the first answer, so the next prompt is still printed but gets no echo. The
  // program treats this as a normal end, with status 0 and no error text.
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "report.txt\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, passBanner(kCensusBanner) + kTextPrompt + "report.txt\n\n" + kSourcePrompt);
  EXPECT_EQ(run.err, "");
}

TEST(MapcensusFlow, TextFileThatCannotBeWrittenEndsWithStatusOne) {
  struct Case {
    std::string textFile;
    std::string error;
  };
  // The first path fails on opening, because nodir does not exist. The second opens, but Linux's
  // /dev/full refuses the data with "No space left on device".
  const Case cases[] = {
      {"nodir/report.txt", "MAPCENSUS: cannot open nodir/report.txt: No such file or directory\n"},
      {"/dev/full", "MAPCENSUS: cannot write /dev/full: No space left on device\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeRejectOnlyWad(dir.file("A.WAD"));
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({c.textFile, "n", "a.wad", "c", "fc", "c", "1", "n"}));
    EXPECT_EQ(run.status, 1) << c.textFile;
    // REJECT is the first lump here with report text. Its name is absent from the screen in both
    // cases, so the name line must come after the section has been written.
    EXPECT_EQ(run.err, c.error);
    // Nothing is shown after the failing section.
    EXPECT_TRUE(run.out.ends_with("A.WAD contains 76 bytes.\nMAP01   \n")) << c.textFile;
  }
}

TEST(MapcensusFlow, ASizeLimitLeavesOnlyWholeSections) {
  TempDir dir;
  // Six directory entries and 48 REJECT bytes give 12 + 96 + 48 = 156 bytes.
  WadBuilder()
      .add("MAP01", "")
      .add("REJECT", std::string(16, '\0'))
      .add("BEHAVIOR", "")
      .add("MAP02", "")
      .add("REJECT", std::string(32, '\0'))
      .add("BEHAVIOR", "")
      .writeTo(dir.file("TWO.WAD"));
  // These are 13 bytes. With the first REJECT line the file reaches 40, and the limit of 50 leaves
  // 10 bytes for a second line that needs 27, so the write fails partway through it.
  writeFile(dir.file("r.txt"), "EARLIER RUN\r\n");
  // Room for the earlier bytes, the first REJECT line and part of the second.
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines({"r.txt", "n", "two.wad", "c", "fc", "c", "1", "n"}), {},
                             13 + 27 + 10);
  // Not killed by the limit: an ordinary write failure, with the screen kept.
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "MAPCENSUS: cannot write r.txt: File too large\n");
  EXPECT_TRUE(run.out.ends_with("TWO.WAD contains 156 bytes.\nMAP01   \nREJECT  \nBEHAVIOR\nMAP02   \n")) << run.out;
  // The cut second line is taken back; the earlier run's bytes stay.
  EXPECT_EQ(readFile(dir.file("r.txt")),
            "EARLIER RUN\r\n"
            "REJECT HAS  16     BYTES \r\n");
}

TEST(MapcensusFlow, CommandLine) {
  TempDir dir;
  RunResult help = runProgram(MAPCENSUS_PATH, dir.path(), "", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("SAME"), std::string::npos);
  EXPECT_NE(help.out.find("QUIT"), std::string::npos);
  RunResult version = runProgram(MAPCENSUS_PATH, dir.path(), "", {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("MAPCENSUS ")) << version.out;
  // Status 2 marks a bad command line, apart from the 1 of a failed write. No A.WAD exists in this
  // directory, so the test also checks that the error names report.wad.
  RunResult bad = runProgram(MAPCENSUS_PATH, dir.path(), "", {"--report", "report.wad", "A.WAD"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("report.wad"), std::string::npos);
}

}  // namespace
