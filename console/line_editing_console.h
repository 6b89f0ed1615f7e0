#pragma once

#include <memory>

#include "console/console.h"

namespace console {

// The console of a user at a terminal: answers are read with a line editor
// (arrow keys, Home and End, backspace and delete, the earlier answers of the
// run with up and down, Tab completing file names at file-name prompts).
// What is shown is the same as on the plain console. Nothing when the
// terminal cannot be edited on (no or a dumb terminal type).
std::unique_ptr<Console> makeLineEditingConsole();

}  // namespace console
