#pragma once

#include <ostream>

#include "cli/command_line.h"
#include "console/dialogue.h"

namespace cli {

// MAPSCOUT started with a command line: its FILE shown on the console at the
// options and pace given, with all the pauses of the pace, then the end. A
// file that cannot be walked is one line on `err` and status 1.
int runScoutCommand(const CommandLine& command, console::Dialogue& dialogue, std::ostream& err);

// The same on the terminal's console, as MAPSCOUT's command-line run.
int runScoutProgram(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress);

}  // namespace cli
