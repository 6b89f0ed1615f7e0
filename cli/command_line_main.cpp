#include "cli/command_line_main.h"

#include <unistd.h>

#include <iostream>

#include "cli/census_command.h"
#include "cli/scout_command.h"
#include "cli/sift_command.h"
#include "wadtools/program_main.h"

namespace cli {

int commandLineMain(Program program, int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseCommandLine(program, args, std::cout, std::cerr);
  if (!parsed.command) {
    std::cout.flush();
    return parsed.status;
  }
  const CommandLine& command = *parsed.command;
  const bool progress = ::isatty(STDERR_FILENO) == 1;
  switch (program) {
    case Program::mapcensus:
      return runCensusCommand(command, std::cout, std::cerr, progress);
    case Program::lumpsift:
      return runSiftCommand(command, std::cout, std::cerr, progress);
    case Program::mapscout:
      break;
  }
  return wadtools::programMain(programName(program), [&command](wadtools::Dialogue& dialogue) {
    return runScoutCommand(command, dialogue, std::cerr);
  });
}

}  // namespace cli
