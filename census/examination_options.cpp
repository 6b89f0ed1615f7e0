/*
 * Asks for whom a census is made and turns the answers into the numbers the census works with. The
 * mode is asked first because it decides which class answers are allowed; the class answer then
 * decides whether the own class must be asked, and which skill names are listed. A refused answer
 * brings its question round again, in a way that depends on the style for the class. The class
 * choice set here is later read through includesClass, and the heading markers come from the same
 * options.
 */
#include "census/examination_options.h"

#include <array>
#include <string_view>

#include "census/skill_groups.h"
#include "text/answer_parsing.h"
#include "console/dialogue.h"
#include "platform/errors.h"

namespace census {

namespace {

using console::Dialogue;
using text::isAnswer;

// Classes of each class choice, as bits: 1 fighter, 2 cleric, 4 mage.
constexpr std::array<uint8_t, 7> kClassBits = {0b001, 0b010, 0b100, 0b011, 0b110, 0b101, 0b111};

// A skill number outside 1 to 7 is refused with a longer tone and a message.
constexpr console::Tone kSkillRefusalTone{100, 20};

// The index is the class number, so the order must match the bits in kClassBits and the markers in
// playerMarkers.
constexpr std::array<std::string_view, 3> kClassLetters = {"F", "C", "M"};
// Multi-class answers, only in these letter orders, for class choices 3 … 6.
constexpr std::array<std::string_view, 4> kMultiClassAnswers = {"FC", "CM", "FM", "FCM"};

void refuse(Dialogue& dialogue) { dialogue.beep(console::kRefusalTone); }

// Leaves by exception, so the question loops need no return value for it and a caller further up
// has to catch ProgramEnd.
[[noreturn]] void quit() { throw platform::ProgramEnd{}; }

// The letter F, C or M as a class number, or −1.
int classOfLetter(const std::string& answer) {
  for (size_t c = 0; c < kClassLetters.size(); ++c) {
    if (isAnswer(answer, kClassLetters[c])) return static_cast<int>(c);
  }
  return -1;
}

// Loops until an answer fits; the numbers returned are those that askClass and playerMarkers test,
// with 0 for single.
int askPlayerMode(Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask("Player Mode (S)ingle, (C)ooperative, or (D)eathmatch (S/C/D)");
    if (isAnswer(answer, "C")) return 1;
    if (isAnswer(answer, "S")) return 0;
    if (isAnswer(answer, "D")) return 2;
    if (isAnswer(answer, "QUIT")) quit();
    refuse(dialogue);
  }
}

// The class list and question once: true when the answer was taken.
bool askClass(Dialogue& dialogue, ExaminationOptions& options, bool& multiClass) {
  dialogue.say("Player Types");
  dialogue.say("(F)ighter - Baratus");
  dialogue.say("(C)leric - Parias");
  dialogue.say("(M)age - Daedolon");
  std::string answer = dialogue.ask("Player Type (F/C/M/FC/CM/FM/FCM)");
  // One letter settles the own class too, so `multiClass` is cleared and ask() skips the own-class
  // question.
  if (int single = classOfLetter(answer); single >= 0) {
    options.classChoice = single;
    options.myClass = single;
    multiClass = false;
    return true;
  }
  // Several classes need more than one player: in single mode "FC" falls through to the refusal.
  if (options.playerMode > 0) {
    for (size_t i = 0; i < kMultiClassAnswers.size(); ++i) {
      if (isAnswer(answer, kMultiClassAnswers[i])) {
        // The first three choices are single classes, so the index is moved up by 3: "FM" at index
        // 2 becomes choice 5, whose class bits are 0b101.
        options.classChoice = 3 + static_cast<int>(i);
        multiClass = true;
        return true;
      }
    }
  }
  if (isAnswer(answer, "QUIT")) quit();
  refuse(dialogue);
  return false;
}

// The own-class answer; any class is taken, also one the choice leaves out.
int askOwnClass(Dialogue& dialogue, OptionsStyle style) {
  for (;;) {
    if (style == OptionsStyle::census) dialogue.say("");
    std::string answer = dialogue.ask("MY TYPE IS (F/C/M)");
    if (int own = classOfLetter(answer); own >= 0) return own;
    if (isAnswer(answer, "QUIT")) quit();
    refuse(dialogue);
  }
}

int16_t askSkillChoice(Dialogue& dialogue, OptionsStyle style, int classChoice) {
  for (;;) {
    if (style == OptionsStyle::census) dialogue.say("");
    dialogue.say("Skill level(s) to examine");
    for (int group = 1; group <= 3; ++group) {
      // A group has a name of its own for each class, so its number is repeated on one line per
      // chosen class.
      for (int playerClass = 0; playerClass < 3; ++playerClass) {
        if (!includesClass(classChoice, playerClass)) continue;
        dialogue.say(" " + std::to_string(group) + ") " + std::string(skillName(group, playerClass)));
      }
    }
    dialogue.say(" 4) 1 AND 2");
    dialogue.say(" 5) 2 AND 3");
    dialogue.say(" 6) 1 AND 3");
    dialogue.say(" 7) ALL (1, 2 and 3)");
    int16_t choice = dialogue.askNumber("TYPE A NUMBER (1 to 7)");
    // Any other number shows the message, sounds the tone and brings the whole list again. Unlike
    // the earlier questions, this one does not test for QUIT.
    if (choice >= 1 && choice <= 7) return choice;
    dialogue.say("THAT IS NOT 1 to 7");
    dialogue.beep(kSkillRefusalTone);
  }
}

}  // namespace

ExaminationOptions ExaminationOptions::ask(Dialogue& dialogue, OptionsStyle style) {
  const bool viewer = style == OptionsStyle::viewer;
  ExaminationOptions options;
  bool multiClass = false;
  bool classTaken = false;
  // Only the census can come round this loop again. The viewer's inner loop ends only once a class
  // is taken, so its mode question is asked once.
  while (!classTaken) {
    options.playerMode = askPlayerMode(dialogue);
    if (viewer) dialogue.say("");
    // The census goes back to the mode question after a refused class; the
    // viewer asks the class again.
    do {
      if (!viewer) dialogue.say("");
      classTaken = askClass(dialogue, options, multiClass);
    } while (viewer && !classTaken);
  }
  if (viewer) dialogue.say("");
  // After a single-class answer `myClass` is already set by askClass.
  if (multiClass) {
    options.myClass = askOwnClass(dialogue, style);
    if (viewer) dialogue.say("");
  }
  options.skillChoice = askSkillChoice(dialogue, style, options.classChoice);
  return options;
}

bool includesClass(int classChoice, int playerClass) {
  // Guards both the table index and the shift below, so a number out of range counts as not
  // included.
  if (classChoice < 0 || classChoice > 6 || playerClass < 0 || playerClass > 2) return false;
  // The shift is done before the mask. For choice 4, bits 0b110, class 1 gives 0b11 & 1 = 1 and is
  // included, while class 0 gives 0b110 & 1 = 0.
  return (kClassBits[static_cast<size_t>(classChoice)] >> playerClass & 1) != 0;
}

std::string playerMarkers(const ExaminationOptions& options) {
  std::string markers;
  // Single mode adds no mode marker. A cooperative fighter gets "% & ", a single cleric just "$ ".
  if (options.playerMode == 2) markers += "* ";
  if (options.playerMode == 1) markers += "% ";
  static constexpr std::array<std::string_view, 3> kClassMarkers = {"& ", "$ ", "# "};
  if (options.myClass >= 0 && options.myClass <= 2) markers += kClassMarkers[static_cast<size_t>(options.myClass)];
  return markers;
}

}  // namespace census
