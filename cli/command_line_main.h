#pragma once

#include <ostream>

#include "cli/command_line.h"

namespace cli {

// A program's run of its parsed command line, with standard output and
// error and whether error is a terminal; returns the exit status.
using CommandRun = int (*)(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress);

// The main of a program started with arguments: parse them, then `run` the
// command without asking anything (MAPSCOUT's pauses excepted). Each program
// names its own run, so it links only what its run needs (MAPCENSUS alone
// draws pictures). Returns the exit status.
int commandLineMain(Program program, int argc, char** argv, CommandRun run);

}  // namespace cli
