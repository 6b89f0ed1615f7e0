/*
 * Translates player modes and class choices to and from text. Both parsers upper-case their input
 * first, so the tables they search hold capitals only. Numbers out of range give an empty view,
 * and text that cannot be parsed gives nullopt. Writing and parsing class letters both rest on
 * includesClass, which keeps the two directions in agreement.
 */
#include "census/option_names.h"

#include <array>

#include "census/examination_options.h"
#include "text/answer_parsing.h"

namespace census {

namespace {

constexpr std::array<std::string_view, 3> kModeNames = {"single", "cooperative", "deathmatch"};

struct ModeWord {
  std::string_view word;
  int mode;
};
constexpr ModeWord kModeWords[] = {{"SINGLE", 0},     {"S", 0},    {"COOPERATIVE", 1}, {"C", 1},
                                   {"COOP", 1},       {"DEATHMATCH", 2}, {"D", 2},     {"DM", 2}};

constexpr std::array<std::string_view, 3> kClassLetters = {"F", "C", "M"};

}  // namespace

std::string_view modeName(int playerMode) {
  if (playerMode < 0 || playerMode > 2) return {};
  return kModeNames[static_cast<size_t>(playerMode)];
}

std::optional<int> modeOfName(std::string_view name) {
  std::string upper = text::upperCase(name);
  for (const ModeWord& word : kModeWords) {
    if (upper == word.word) return word.mode;
  }
  return std::nullopt;
}

std::string_view classLetter(int playerClass) {
  if (playerClass < 0 || playerClass > 2) return {};
  return kClassLetters[static_cast<size_t>(playerClass)];
}

std::string classLetters(int classChoice) {
  std::string letters;
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (includesClass(classChoice, playerClass)) letters += classLetter(playerClass);
  }
  return letters;
}

std::optional<int> classChoiceOfLetters(std::string_view letters) {
  std::string upper = text::upperCase(letters);
  bool seen[3] = {};
  for (char c : upper) {
    size_t playerClass = kClassLetters.size();
    for (size_t k = 0; k < kClassLetters.size(); ++k) {
      if (kClassLetters[k][0] == c) playerClass = k;
    }
    // A letter that is not in the table leaves playerClass at 3, so this test must come before
    // `seen` is indexed.
    if (playerClass == kClassLetters.size() || seen[playerClass]) return std::nullopt;
    seen[playerClass] = true;
  }
  // Searches for the choice whose classes are exactly the letters seen: "mf" sets the first and
  // last flags, which only choice 5 matches.
  for (int choice = 0; choice <= 6; ++choice) {
    bool same = true;
    for (int playerClass = 0; playerClass < 3; ++playerClass) {
      same = same && includesClass(choice, playerClass) == seen[playerClass];
    }
    // Empty text is refused here, whatever the choices include.
    if (same && !upper.empty()) return choice;
  }
  return std::nullopt;
}

}  // namespace census
