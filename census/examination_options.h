#pragma once

#include <cstdint>
#include <string>

#include "console/dialogue.h"

namespace census {

// The two programs ask the same questions but lay out their empty lines, and
// answer a refused class, differently.
enum class OptionsStyle { census, viewer };

// For whom a census is made: player mode, classes, own class and skills.
struct ExaminationOptions {
  int playerMode = 0;      // 0 single, 1 cooperative, 2 deathmatch
  int classChoice = 0;     // 0 F, 1 C, 2 M, 3 FC, 4 CM, 5 FM, 6 FCM
  int myClass = 0;         // 0 F, 1 C, 2 M
  int16_t skillChoice = 1;  // 1 … 7

  // The mode, class, own-class and skill questions; "QUIT" at the first
  // three ends the program (throws platform::ProgramEnd).
  static ExaminationOptions ask(console::Dialogue& dialogue, OptionsStyle style);
};

// Whether a class choice takes in a class (0 fighter, 1 cleric, 2 mage).
bool includesClass(int classChoice, int playerClass);

// The markers that open a census heading: "* " or "% " for deathmatch or
// cooperative, then "& ", "$ " or "# " for the own class.
std::string playerMarkers(const ExaminationOptions& options);

}  // namespace census
