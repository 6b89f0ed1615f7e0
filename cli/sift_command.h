#pragma once

#include <ostream>

#include "cli/command_line.h"

namespace cli {

// LUMPSIFT started with a command line: the MAPINFO copies of every FILE and
// listing, appended to --report's file in the dialogue's layout, or else the
// same bytes on standard output. Returns the exit status.
int runSiftCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress);

}  // namespace cli
