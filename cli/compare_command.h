#pragma once

#include <ostream>

#include "cli/command_line.h"

namespace cli {

// mapcensus --compare OLD NEW: both examined with the command's options, the
// changes on standard output as text, JSON Lines or CSV. Returns 0 when
// nothing differs, 1 when something does, 2 when OLD or NEW could not be
// examined whole (each fault one line on standard error) or standard output
// could not be written.
int runCompareCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress);

// mapcensus --textconv FILE: the census facts of FILE for every fact mode,
// one a line; a file that cannot be examined is the one line "DAMAGED:
// REASON". Returns 0 but when standard output cannot be written.
int runTextconvCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress);

}  // namespace cli
