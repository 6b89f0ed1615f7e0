#pragma once

#include "wadtools/dialogue.h"

// The viewer program: one WAD per pass, until the user stops.
namespace viewer::ViewerFlow {

// Runs passes until the program ends (wadtools::ProgramEnd is thrown).
[[noreturn]] void run(wadtools::Dialogue& dialogue);

}  // namespace viewer::ViewerFlow
