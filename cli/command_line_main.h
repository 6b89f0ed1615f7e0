#pragma once

#include "cli/command_line.h"

namespace cli {

// The main of a program started with arguments: parse them, then run the
// command without asking anything (MAPSCOUT's pauses excepted). Returns the
// exit status.
int commandLineMain(Program program, int argc, char** argv);

}  // namespace cli
