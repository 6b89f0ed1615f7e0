#include "cli/command_line_main.h"

#include <unistd.h>

#include <csignal>
#include <iostream>

namespace cli {

int commandLineMain(Program program, int argc, char** argv, CommandRun run) {
  std::ios::sync_with_stdio(false);
  // A file-size limit is then an ordinary write failure, whose section is
  // taken back, as in the dialogue.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseCommandLine(program, args, std::cout, std::cerr);
  if (!parsed.command) {
    std::cout.flush();
    return parsed.status;
  }
  const bool progress = ::isatty(STDERR_FILENO) == 1;
  return run(*parsed.command, std::cout, std::cerr, progress);
}

}  // namespace cli
