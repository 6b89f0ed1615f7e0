#pragma once

#include <functional>
#include <string_view>

#include "wadtools/dialogue.h"

namespace wadtools {

struct ProgramInfo {
  std::string_view name;      // "MAPCENSUS"
  std::string_view usage;     // what the program does, for --help
  std::string_view dialogue;  // what its console dialogue asks, for --help
};

// The main of every program: the command line, a terminal console, and the
// exit status (0 normal end, 1 a file that cannot be opened, read or
// written, 2 a bad command line). `run` ends by throwing ProgramEnd or an
// error; should it return, that is a normal end too.
int programMain(int argc, char** argv, const ProgramInfo& info,
                const std::function<void(Dialogue&)>& run);

}  // namespace wadtools
