#pragma once

#include <ostream>

#include "cli/command_line.h"

namespace cli {

// MAPCENSUS started with a command line: the census of every FILE and
// listing through the dialogue's own handlers, on a console that shows
// nothing. Standard output gets the report's text (LF line ends), JSON Lines
// or CSV; --report appends the report to its file. Returns the exit status.
int runCensusCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress);

}  // namespace cli
