/*
 * Feeds scripted answers to the console's questions and compares the whole transcript, with tones
 * and cleared screens written as marks. PassNames carries the state between questions: an accepted
 * name becomes the current one, a yes to another file copies the current names to the previous
 * ones, and the answer "same" takes its name from there. A refused answer leads to the same
 * question again. Leaving the program, by quit where it is allowed or by running out of answers,
 * arrives as a ProgramEnd exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screens.h"
#include "tests/support/scripted_console.h"
#include "platform/errors.h"
#include "console/shared_prompts.h"

namespace {

using namespace screens;
using testing_support::ScriptedConsole;
using console::Dialogue;
using console::PassNames;
using platform::ProgramEnd;


// Builds the block expected before each ask for a text file. An empty name still takes up its
// line, so the block keeps its height.
std::string textBanner(const std::string& textName, const std::string& wadPath) {
  return "BANNER\n\n" + textName + "\n" + wadPath + "\n\n";
}

TEST(AskTextFileName, ShowsTheBannerBlockAgainWithTheRefusedName) {
  ScriptedConsole console({"report.exe", "REPORT.TXT"});
  // The variable does not get in the way of the namespace of the same name: in front of :: the
  // language looks up namespaces and types and passes over variables.
  Dialogue dialogue(console);
  PassNames names;
  names.currentWad = "C:\\WADS\\OLD.WAD";
  EXPECT_EQ(console::askTextFileName(dialogue, names, "BANNER"), "REPORT.TXT");
  EXPECT_EQ(names.currentText, "REPORT.TXT");
  // The second block shows report.exe, so a refused name stays on display until the next answer
  // replaces it.
  EXPECT_EQ(console.transcript, textBanner("", "C:\\WADS\\OLD.WAD") + kTextPrompt + "report.exe\n" +
                                    "OOPS! TEXT FILE. NOT EXE FILE!!! TRY AGAIN\n<TONE 100,10>" +
                                    textBanner("report.exe", "C:\\WADS\\OLD.WAD") + kTextPrompt + "REPORT.TXT\n");
}

TEST(AskTextFileName, SameStandsForThePreviousName) {
  ScriptedConsole console({"same"});
  Dialogue dialogue(console);
  PassNames names;
  // The answer "same" is replaced by this name, and it is the name, not the word, that ends up in
  // currentText.
  names.previousText = "first.txt";
  names.currentText = "first.txt";
  EXPECT_EQ(console::askTextFileName(dialogue, names, "BANNER"), "first.txt");
  EXPECT_EQ(names.currentText, "first.txt");
}

TEST(AskTextFileName, SameWithoutAPreviousNameIsRefusedLikeAnEmptyName) {
  ScriptedConsole console({"SAME", "R.TXT"});
  Dialogue dialogue(console);
  PassNames names;
  EXPECT_EQ(console::askTextFileName(dialogue, names, "BANNER"), "R.TXT");
  // With no previous name SAME stands for an empty one, which is why the second block shows an
  // empty line and not the word.
  EXPECT_EQ(console.transcript, textBanner("", "") + kTextPrompt + "SAME\n" +
                                    "OOPS! A FILE NAME THEN ENTER.\n<TONE 100,10>" + textBanner("", "") +
                                    kTextPrompt + "R.TXT\n");
}

// Found by fuzzing: a lone separator is shorter than any ending the name
// check looks at, and a NUL hid a WAD's name from it.
TEST(AskTextFileName, RefusesASeparatorOrANulLikeAnEmptyName) {
  // The length 17 is 12 for HEXSMALL.WAD, 1 for the NUL and 4 for .TXT. Without it the string
  // would stop at the NUL and the case would test an ordinary WAD name.
  for (std::string refused : {std::string("/"), std::string("\\"), std::string("HEXSMALL.WAD\0.TXT", 17)}) {
    ScriptedConsole console({refused, "R.TXT"});
    Dialogue dialogue(console);
    PassNames names;
    EXPECT_EQ(console::askTextFileName(dialogue, names, "BANNER"), "R.TXT");
    // The block shows a question mark for the NUL, while the echo of the answer in the transcript
    // keeps the raw byte.
    std::string shown = refused;
    for (char& c : shown) {
      if (c == '\0') c = '?';
    }
    EXPECT_EQ(console.transcript, textBanner("", "") + kTextPrompt + refused + "\n" +
                                      "OOPS! A FILE NAME THEN ENTER.\n<TONE 100,10>" + textBanner(shown, "") +
                                      kTextPrompt + "R.TXT\n");
  }
}

TEST(AskTextFileName, QuitAndEndOfInputEndTheProgram) {
  // The first script has blanks around the word, which must not matter. The second is empty, so
  // the input ends at the first ask.
  for (std::vector<std::string> answers : {std::vector<std::string>{"  quit "}, std::vector<std::string>{}}) {
    ScriptedConsole console(answers);
    Dialogue dialogue(console);
    PassNames names;
    EXPECT_THROW(console::askTextFileName(dialogue, names, "BANNER"), ProgramEnd);
  }
}

TEST(AskWadName, RefusesNamesWithoutWadWithTheLongerTone) {
  // Refused in turn are a name without an ending, a folder, an empty answer and an ending that
  // merely starts with .wad. The last name shows that lower case is accepted.
  ScriptedConsole console({"C:\\WADS\\MYMAP", "C:\\WADS\\", "", "map.wadx", "c:\\wads\\mymap.wad"});
  Dialogue dialogue(console);
  PassNames names;
  wad::WadChoice choice = console::askWadName(dialogue, names);
  EXPECT_EQ(choice.path, "c:\\wads\\mymap.wad");
  // The display name is the part behind the last separator in capitals, while the path keeps its
  // spelling.
  EXPECT_EQ(choice.displayName, "MYMAP.WAD");
  EXPECT_FALSE(choice.listed);
  EXPECT_EQ(names.currentWad, "c:\\wads\\mymap.wad");
  const std::string refused = "A WAD (.WAD) FILE\n<TONE 100,20>";
  EXPECT_EQ(console.transcript, "\n" + kWadPrompt + "C:\\WADS\\MYMAP\n" + refused +  //
                                    "\n" + kWadPrompt + "C:\\WADS\\\n" + refused +      //
                                    "\n" + kWadPrompt + "\n" + refused +                //
                                    "\n" + kWadPrompt + "map.wadx\n" + refused +        //
                                    "\n" + kWadPrompt + "c:\\wads\\mymap.wad\n");
}

TEST(AskWadName, SameStandsForThePreviousPathAndIsRefusedWithoutOne) {
  ScriptedConsole console({"Same"});
  Dialogue dialogue(console);
  PassNames names;
  // The forward slash separates as well as a backslash, so the display name becomes OLD.WAD.
  names.previousWad = "maps/Old.wad";
  wad::WadChoice choice = console::askWadName(dialogue, names);
  EXPECT_EQ(choice.path, "maps/Old.wad");
  EXPECT_EQ(choice.displayName, "OLD.WAD");
  EXPECT_EQ(names.currentWad, "maps/Old.wad");

  ScriptedConsole first({"SAME", "A.WAD"});
  Dialogue firstDialogue(first);
  PassNames empty;
  EXPECT_EQ(console::askWadName(firstDialogue, empty).path, "A.WAD");
  EXPECT_EQ(first.transcript, "\n" + kWadPrompt + "SAME\nA WAD (.WAD) FILE\n<TONE 100,20>\n" + kWadPrompt + "A.WAD\n");
}

TEST(AskWadName, QuitAndEndOfInputEndTheProgram) {
  for (std::vector<std::string> answers : {std::vector<std::string>{"  quit  "}, std::vector<std::string>{}}) {
    ScriptedConsole console(answers);
    Dialogue dialogue(console);
    PassNames names;
    EXPECT_THROW(console::askWadName(dialogue, names), ProgramEnd);
  }
}

TEST(AskYesNo, RefusesOtherAnswersWithAToneAndNoMessage) {
  struct Case {
    std::vector<std::string> answers;
    bool yes;
  };
  // Case and surrounding blanks do not count, but YE is no short form of yes. The last script is
  // asked four times before its answer is taken.
  const std::vector<Case> cases = {
      {{"y"}, true}, {{"Yes"}, true}, {{" no "}, false}, {{"N"}, false}, {{"maybe", "", "YE", "yes"}, true},
  };
  for (const Case& c : cases) {
    ScriptedConsole console(c.answers);
    Dialogue dialogue(console);
    EXPECT_EQ(console::askYesNo(dialogue, "OK (Y/N)", true), c.yes);
    std::string expected;
    for (size_t i = 0; i < c.answers.size(); ++i) {
      expected += "OK (Y/N)? " + c.answers[i] + "\n";
      // The last answer of each script is the accepted one, so four answers give three tones.
      if (i + 1 < c.answers.size()) expected += "<TONE 100,10>";
    }
    EXPECT_EQ(console.transcript, expected);
  }
}

TEST(AskYesNo, QuitEndsTheProgramOnlyWhereAllowed) {
  ScriptedConsole allowed({"quit"});
  Dialogue allowedDialogue(allowed);
  EXPECT_THROW(console::askYesNo(allowedDialogue, "OK (Y/N)", true), ProgramEnd);

  // With false as the last argument, quit is one more wrong answer: a tone, then the question
  // again.
  ScriptedConsole refused({"QUIT", "n"});
  Dialogue refusedDialogue(refused);
  EXPECT_FALSE(console::askYesNo(refusedDialogue, "OK (Y/N)", false));
  EXPECT_EQ(refused.transcript, "OK (Y/N)? QUIT\n<TONE 100,10>OK (Y/N)? n\n");

  // The end of input must end the program even where quit may not, because asking again could
  // bring no answer.
  ScriptedConsole ended;
  Dialogue endedDialogue(ended);
  EXPECT_THROW(console::askYesNo(endedDialogue, "OK (Y/N)", false), ProgramEnd);
}

TEST(AskAnotherFile, ClearsTheScreenBeforeEveryAskAndRemembersTheNames) {
  // Here quit is refused just like x, and each refusal clears the screen before the next ask.
  ScriptedConsole console({"quit", "x", "Y"});
  Dialogue dialogue(console);
  PassNames names;
  names.currentText = "A.TXT";
  names.currentWad = "B.WAD";
  EXPECT_TRUE(console::askAnotherFile(dialogue, names, kAnotherFilePrompt));
  EXPECT_EQ(names.previousText, "A.TXT");
  EXPECT_EQ(names.previousWad, "B.WAD");
  const std::string before = "<CLS>\n\n\n" + kAnotherFilePrompt + "? ";
  EXPECT_EQ(console.transcript, before + "quit\n<TONE 100,10>" + before + "x\n<TONE 100,10>" + before + "Y\n");
}

}  // namespace
