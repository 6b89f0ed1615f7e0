// MAPCENSUS at a terminal: answers are edited with the keys a terminal
// sends, earlier answers come back with the up arrow, Tab completes file
// names, Ctrl-D ends the program on a line of its own and Ctrl-C at a prompt
// ends it there too, with status 130 and the terminal as it was. The program runs
// on a pseudo-terminal, which turns each line end it shows into CR LF.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"
#include "tests/support/pty_session.h"
#include "tests/support/screens.h"

namespace {

namespace fs = std::filesystem;
using namespace screens;
using testing_support::PtySession;

const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";
const std::string kBackspace = "\x7f";
const std::string kCtrlD = "\x04";
const std::string kCtrlC = "\x03";

const std::string kAnotherPrompt = screens::kAnotherFilePrompt + "? ";

std::string repeated(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

std::set<std::string> filesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class LineEditing : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(fs::path(SAMPLES_DIR) / "HEXSMALL.WAD", dir_.path() / "HEXSMALL.WAD"); }

  // Answers a prompt once it is shown, so no key arrives before the editor reads.
  static ::testing::AssertionResult answered(PtySession& session, const std::string& prompt, const std::string& keys) {
    if (!session.waitFor(prompt))
      return ::testing::AssertionFailure() << "no prompt " << prompt << " in:\n" << session.output();
    if (!session.waitForKeyReading()) return ::testing::AssertionFailure() << "no line editor at " << prompt;
    session.send(keys);
    return ::testing::AssertionSuccess();
  }

  TempDir dir_;
};

TEST_F(LineEditing, CtrlCAtAPromptEndsOnALineOfItsOwnWithTheTerminalRestored) {
  {
    PtySession session(MAPCENSUS_PATH, dir_.path());
    // Sent after the editor has shown the keys: the terminal raises the
    // interrupt as soon as it meets Ctrl-C.
    ASSERT_TRUE(answered(session, kTextPrompt, "REP"));
    ASSERT_TRUE(session.waitFor("REP")) << session.output();
    session.send(kCtrlC);
    EXPECT_EQ(session.exitStatus(), 130) << session.output();
    EXPECT_TRUE(session.output().ends_with("REP\r\n")) << session.output();
    EXPECT_TRUE(session.inLineMode());
  }
  // Without a line editor the terminal reads the line itself.
  PtySession plain(MAPCENSUS_PATH, dir_.path(), {}, "dumb");
  ASSERT_TRUE(plain.waitFor(kTextPrompt)) << plain.output();
  plain.send("REP");
  ASSERT_TRUE(plain.waitFor("REP")) << plain.output();
  plain.send(kCtrlC);
  EXPECT_EQ(plain.exitStatus(), 130) << plain.output();
  EXPECT_TRUE(plain.output().ends_with("\r\n")) << plain.output();
  EXPECT_TRUE(plain.inLineMode());
  // MAPSCOUT's pauses on the command line, at a terminal, wait as ever; and
  // Ctrl-C there ends it alike.
  PtySession scout(MAPSCOUT_PATH, dir_.path(), {"-p", "f", "HEXSMALL.WAD"});
  ASSERT_TRUE(scout.waitFor("contains 1667 bytes.\r\n<enter>? ")) << scout.output();
  ASSERT_TRUE(scout.waitForKeyReading());
  scout.send(kCtrlC);
  EXPECT_EQ(scout.exitStatus(), 130) << scout.output();
  EXPECT_TRUE(scout.inLineMode());
  EXPECT_EQ(filesIn(dir_.path()), (std::set<std::string>{"HEXSMALL.WAD"}));
}

TEST_F(LineEditing, AnAnswerFixedWithTheArrowKeysIsTaken) {
  PtySession session(MAPCENSUS_PATH, dir_.path());
  ASSERT_TRUE(answered(session, kTextPrompt, "REPIRT.TXT" + repeated(kLeft, 6) + kBackspace + "O\r"));
  ASSERT_TRUE(answered(session, kSourcePrompt, "n\r"));
  ASSERT_TRUE(answered(session, kWadPrompt, "HEXSMALL.WAD\r"));
  ASSERT_TRUE(answered(session, kModePrompt, "s\r"));
  ASSERT_TRUE(answered(session, kClassPrompt, "f\r"));
  ASSERT_TRUE(answered(session, kSkillPrompt, "1\r"));
  ASSERT_TRUE(answered(session, kAnotherPrompt, "n\r"));
  EXPECT_EQ(session.exitStatus(), 0) << session.output();
  EXPECT_EQ(filesIn(dir_.path()), (std::set<std::string>{"HEXSMALL.WAD", "REPORT.TXT"}));
  EXPECT_GT(fs::file_size(dir_.path() / "REPORT.TXT"), 0u);
}

// Each answer ends in WAD, so it is refused and the banner block shows it.
TEST_F(LineEditing, EditingKeys) {
  struct Case {
    std::string what;
    std::string keys;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"left arrow, backspace and a letter", "ONI.WAD" + repeated(kLeft, 4) + kBackspace + "E", "ONE.WAD"},
      {"Home, right arrow and Delete", "TWXO.WAD" + kHome + repeated(kRight, 2) + kDelete, "TWO.WAD"},
      {"Home and End", "HREE.WA" + kHome + "T" + kEnd + "D", "THREE.WAD"},
      {"Home and End as tmux and the console send them", "OUR.WA\x1b[1~F\x1b[4~D", "FOUR.WAD"},
      {"the cursor keys in application mode", "FIVX.WAD" + repeated("\x1bOD", 4) + kBackspace + "E\x1bOC", "FIVE.WAD"},
      {"Ctrl-D inside a line deletes", "SIXX.WAD" + kHome + repeated(kRight, 3) + kCtrlD, "SIX.WAD"},
      {"Ctrl-H is a backspace", "SEVENN\b.WAD", "SEVEN.WAD"},
  };
  PtySession session(MAPCENSUS_PATH, dir_.path());
  for (const Case& c : cases) {
    ASSERT_TRUE(answered(session, kTextPrompt, c.keys + "\r"));
    EXPECT_TRUE(session.waitFor("NOT WAD FILE!!! TRY AGAIN\r\n\a" + kCensusBanner + "\r\n\r\n" + c.answer + "\r\n"))
        << c.what << ":\n"
        << session.output();
  }
  // Ctrl-D on an empty line ends the program, and the shell's prompt starts on a new line.
  ASSERT_TRUE(answered(session, kTextPrompt, kCtrlD));
  EXPECT_EQ(session.exitStatus(), 0);
  EXPECT_TRUE(session.output().ends_with(kTextPrompt + "\r\n")) << session.output();
  EXPECT_EQ(filesIn(dir_.path()), (std::set<std::string>{"HEXSMALL.WAD"}));
}

TEST_F(LineEditing, UpAndDownBringBackEarlierAnswers) {
  PtySession session(MAPCENSUS_PATH, dir_.path());
  ASSERT_TRUE(answered(session, kTextPrompt, "r.txt\r"));
  ASSERT_TRUE(answered(session, kSourcePrompt, "n\r"));
  ASSERT_TRUE(answered(session, kWadPrompt, "HEXSMALL\r"));
  ASSERT_TRUE(session.waitFor("A WAD (.WAD) FILE"));
  // Back past "n" to "r.txt", then down again to "HEXSMALL", completed to a WAD name.
  ASSERT_TRUE(answered(session, kWadPrompt, repeated(kUp, 3) + repeated(kDown, 2) + ".WAD\r"));
  ASSERT_TRUE(answered(session, kModePrompt, "s\r"));
  ASSERT_TRUE(answered(session, kClassPrompt, "f\r"));
  ASSERT_TRUE(answered(session, kSkillPrompt, "1\r"));
  EXPECT_TRUE(session.waitFor("HEXSMALL.WAD contains ")) << session.output();
  ASSERT_TRUE(answered(session, kAnotherPrompt, "n\r"));
  EXPECT_EQ(session.exitStatus(), 0);
  EXPECT_TRUE(fs::exists(dir_.path() / "r.txt"));
}

TEST_F(LineEditing, TabCompletesFileNamesOnlyAtFileNamePrompts) {
  PtySession session(MAPCENSUS_PATH, dir_.path());
  ASSERT_TRUE(answered(session, kTextPrompt, "r.txt\r"));
  ASSERT_TRUE(answered(session, kSourcePrompt, "n\r"));
  // Completed in the case of the file, which is how the programs find it.
  ASSERT_TRUE(answered(session, kWadPrompt, "hexsm\t\r"));
  // Here a tab is typed as on the plain console: a completion would make the answer HEXSMALL.WADs.
  ASSERT_TRUE(answered(session, kModePrompt, "\ts\r"));
  ASSERT_TRUE(answered(session, kClassPrompt, "f\r"));
  ASSERT_TRUE(answered(session, kSkillPrompt, "1\r"));
  EXPECT_TRUE(session.waitFor("HEXSMALL.WAD contains ")) << session.output();
  ASSERT_TRUE(answered(session, kAnotherPrompt, kCtrlD));
  EXPECT_EQ(session.exitStatus(), 0);
}

}  // namespace
