#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace census {

// The examination options as words and letters, for the command line and
// for the JSON and CSV renderings.

// "single", "cooperative", "deathmatch" for player modes 0, 1, 2.
std::string_view modeName(int playerMode);
// A mode from "single", "cooperative", "deathmatch", "s", "c", "d", "coop"
// or "dm", in any case.
std::optional<int> modeOfName(std::string_view name);

// "F", "C", "M" for classes 0, 1, 2.
std::string_view classLetter(int playerClass);
// "F" … "FCM": the letters of a class choice, always in the order F, C, M.
std::string classLetters(int classChoice);
// A class choice from its letters in any case and any order, each at most
// once: "mf" gives 5 (F and M).
std::optional<int> classChoiceOfLetters(std::string_view letters);

}  // namespace census
