/*
 * Plays scripted answers to ExaminationOptions::ask and compares the transcript and the options it
 * returns. askWith runs one such dialogue from the first question to the last and fails if answers
 * remain. The questions come in a fixed order: mode, classes, own class where it is needed, then
 * skill. The two styles differ after a refusal: the census style goes back to the mode after a
 * refused class answer and puts an empty line before a repeated own-class or skill question, while
 * the viewer style repeats the refused question without that line.
 */
#include "census/examination_options.h"

#include <gtest/gtest.h>

#include "tests/support/screens.h"
#include "tests/support/scripted_console.h"
#include "console/dialogue.h"
#include "platform/errors.h"

namespace census {
namespace {

using namespace screens;
using testing_support::ScriptedConsole;

struct Asked {
  ExaminationOptions options;
  std::string transcript;
};

// An answer left over means that ask put fewer questions than the script expects, for example
// because it accepted an answer the script meant to be refused.
Asked askWith(std::vector<std::string> answers, OptionsStyle style) {
  ScriptedConsole console(std::move(answers));
  console::Dialogue dialogue(console);
  ExaminationOptions options = ExaminationOptions::ask(dialogue, style);
  EXPECT_EQ(console.answersLeft(), 0u);
  return {options, console.transcript};
}

// The class list with its question, as every class answer follows it.
const std::string kClassQuestion = kClassList + kClassPrompt;
// Two classes give two lines for each level, sorted by level first and then by class, so each
// number stands twice.
const std::string kCmMenu =
    kSkillMenuTitle +
    " 1) ALTAR BOY and ACOLYTE\n 1) APPRENTICE and ENCHANTER\n"
    " 2) PRIEST\n 2) SORCERER\n"
    " 3) CARDINAL PUF and POPE\n 3) WARLOCK and ARCHIMAGE\n" +
    kCombinations;

TEST(ExaminationOptionsTest, CensusRefusalsAndEmptyLines) {
  Asked asked = askWith({"S", "FC", "C", "cm", "x", "F", "0", "4"}, OptionsStyle::census);
  EXPECT_EQ(asked.transcript,
            kModePrompt + "S\n" +
            "\n" + kClassQuestion + "FC\n<TONE 100,10>" +  // several classes in single mode: back to the mode
            kModePrompt + "C\n" +
            "\n" + kClassQuestion + "cm\n" +
            "\n" + kOwnClassPrompt + "x\n<TONE 100,10>" +
            "\n" + kOwnClassPrompt + "F\n" +
            "\n" + kCmMenu + kSkillPrompt + "0\nTHAT IS NOT 1 to 7\n<TONE 100,20>" +
            "\n" + kCmMenu + kSkillPrompt + "4\n");
  EXPECT_EQ(asked.options.playerMode, 1);
  // Choice 4 is CM, counted from 0 through F, C, M, FC, CM, FM, FCM.
  EXPECT_EQ(asked.options.classChoice, 4);
  EXPECT_EQ(asked.options.myClass, 0);  // taken although F is not among the classes
  EXPECT_EQ(asked.options.skillChoice, 4);
}

TEST(ExaminationOptionsTest, ViewerRefusalsAndEmptyLines) {
  // FC has too many classes for S, CF has its letters in the wrong order, and -1 and 8 lie on
  // either side of 1 to 7. Each refusal uses up one answer.
  Asked asked = askWith({"x", "S", "FC", "CF", "c", "-1", "8", "3"}, OptionsStyle::viewer);
  const std::string clericMenu =
      kSkillMenuTitle + " 1) ALTAR BOY and ACOLYTE\n 2) PRIEST\n 3) CARDINAL PUF and POPE\n" + kCombinations;
  EXPECT_EQ(asked.transcript,
            kModePrompt + "x\n<TONE 100,10>" + kModePrompt + "S\n" +
            "\n" + kClassQuestion + "FC\n<TONE 100,10>" +  // the class question again, not the mode
            kClassQuestion + "CF\n<TONE 100,10>" +
            kClassQuestion + "c\n" +
            "\n" + clericMenu + kSkillPrompt + "-1\nTHAT IS NOT 1 to 7\n<TONE 100,20>" +
            clericMenu + kSkillPrompt + "8\nTHAT IS NOT 1 to 7\n<TONE 100,20>" +
            clericMenu + kSkillPrompt + "3\n");
  EXPECT_EQ(asked.options.playerMode, 0);
  EXPECT_EQ(asked.options.classChoice, 1);
  // With one class in the choice the own class is not asked for but set to that class: C is 1.
  EXPECT_EQ(asked.options.myClass, 1);
  EXPECT_EQ(asked.options.skillChoice, 3);
}

TEST(ExaminationOptionsTest, ViewerOwnClassWithEmptyLineAfterEachAcceptedAnswer) {
  Asked asked = askWith({"d", "fcm", "q", "m", "7"}, OptionsStyle::viewer);
  EXPECT_EQ(asked.transcript,
            kModePrompt + "d\n" + "\n" + kClassQuestion + "fcm\n" + "\n" + kOwnClassPrompt + "q\n<TONE 100,10>" + kOwnClassPrompt + "m\n" + "\n" +
            kSkillMenuTitle +
            " 1) SQUIRE and KNIGHT\n 1) ALTAR BOY and ACOLYTE\n 1) APPRENTICE and ENCHANTER\n"
            " 2) WARRIOR\n 2) PRIEST\n 2) SORCERER\n"
            " 3) BERSERKER and TITAN\n 3) CARDINAL PUF and POPE\n 3) WARLOCK and ARCHIMAGE\n" +
            kCombinations + kSkillPrompt + "7\n");
  EXPECT_EQ(asked.options.playerMode, 2);
  EXPECT_EQ(asked.options.classChoice, 6);
  EXPECT_EQ(asked.options.myClass, 2);
  EXPECT_EQ(asked.options.skillChoice, 7);
}

TEST(ExaminationOptionsTest, ClassAnswersAndTheirMenus) {
  struct ClassCase {
    std::vector<std::string> answers;
    // Both count from 0, but classChoice runs through the seven sets of classes and myClass
    // through F, C, M.
    int classChoice, myClass;
    std::string levelLines;
  };
  // The last case gives own class C to a choice of F and M: myClass is 1, its place in F, C, M,
  // not in the answer.
  const ClassCase cases[] = {
      {{"c", "m", "1"}, 2, 2, " 1) APPRENTICE and ENCHANTER\n 2) SORCERER\n 3) WARLOCK and ARCHIMAGE\n"},
      {{"C", "F", "1"}, 0, 0, " 1) SQUIRE and KNIGHT\n 2) WARRIOR\n 3) BERSERKER and TITAN\n"},
      {{"C", "FC", "C", "1"}, 3, 1,
       " 1) SQUIRE and KNIGHT\n 1) ALTAR BOY and ACOLYTE\n 2) WARRIOR\n 2) PRIEST\n"
       " 3) BERSERKER and TITAN\n 3) CARDINAL PUF and POPE\n"},
      {{"D", "FM", "C", "1"}, 5, 1,
       " 1) SQUIRE and KNIGHT\n 1) APPRENTICE and ENCHANTER\n 2) WARRIOR\n 2) SORCERER\n"
       " 3) BERSERKER and TITAN\n 3) WARLOCK and ARCHIMAGE\n"},
  };
  for (const ClassCase& c : cases) {
    Asked asked = askWith(c.answers, OptionsStyle::census);
    EXPECT_EQ(asked.options.classChoice, c.classChoice);
    EXPECT_EQ(asked.options.myClass, c.myClass);
    EXPECT_NE(asked.transcript.find(kSkillMenuTitle + c.levelLines + kCombinations + kSkillPrompt),
              std::string::npos)
        << asked.transcript;
    // Only the cases with two classes have a fourth answer, the own class, so the prompt must
    // appear in exactly those.
    EXPECT_EQ(asked.transcript.find(kOwnClassPrompt) != std::string::npos, c.answers.size() == 4) << asked.transcript;
  }
  // Other letter orders are refused even in cooperative mode.
  for (const char* order : {"CF", "MC", "MF", "CFM", "FF"}) {
    // The refusal leads back to the mode question, so S, F and 1 are needed to finish the
    // dialogue; the choice 0 comes from that F.
    Asked asked = askWith({"C", order, "S", "F", "1"}, OptionsStyle::census);
    EXPECT_EQ(asked.options.classChoice, 0) << order;
    EXPECT_NE(asked.transcript.find(std::string(order) + "\n<TONE 100,10>" + kModePrompt), std::string::npos) << order;
  }
}

TEST(ExaminationOptionsTest, QuitEndsTheProgramExceptAtTheSkillNumber) {
  // One script for each question that can be left this way: mode, classes and own class. Case and
  // surrounding blanks do not matter.
  const std::vector<std::vector<std::string>> quits = {{"QUIT"}, {"C", "quit"}, {"C", "FC", " Quit "}};
  for (OptionsStyle style : {OptionsStyle::census, OptionsStyle::viewer}) {
    for (const auto& answers : quits) {
      ScriptedConsole console(answers);
      console::Dialogue dialogue(console);
      EXPECT_THROW(ExaminationOptions::ask(dialogue, style), platform::ProgramEnd) << answers.back();
    }
  }
  // At the skill number QUIT is just text that is no number: the prompt alone comes again, without
  // the menu. The empty line is then refused as out of range, and 2 ends the dialogue.
  Asked asked = askWith({"S", "F", "QUIT", "", "2"}, OptionsStyle::census);
  EXPECT_NE(asked.transcript.find(kSkillPrompt + "QUIT\nRedo from start\n" + kSkillPrompt + "\nTHAT IS NOT 1 to 7\n"),
            std::string::npos)
      << asked.transcript;
  EXPECT_EQ(asked.options.skillChoice, 2);
}

TEST(ExaminationOptionsTest, ClassesOfEachChoice) {
  const char* expected[] = {"F", "C", "M", "FC", "CM", "FM", "FCM"};
  for (int choice = 0; choice < 7; ++choice) {
    std::string classes;
    for (int c = 0; c < 3; ++c) {
      // Classes left out are checked as well as those included: choice 5 must give F and M but no
      // C.
      if (includesClass(choice, c)) classes += "FCM"[c];
    }
    EXPECT_EQ(classes, expected[choice]);
  }
}

}  // namespace
}  // namespace census
