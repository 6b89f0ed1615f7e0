#include "wadtools/program_main.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>

#include "wadtools/dialogue.h"
#include "wadtools/errors.h"

namespace wadtools {

int programMain(std::string_view name, const std::function<int(Dialogue&)>& run) {
  std::ios::sync_with_stdio(false);
  // A file-size limit is then an ordinary write failure, reported like any other.
  std::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<Console> console = makeTerminalConsole();
  Dialogue dialogue(*console);
  int status = 0;
  try {
    status = run(dialogue);
  } catch (const ProgramEnd&) {
    status = 0;
  } catch (const std::exception& error) {
    // FatalError among them: a file that cannot be opened or written.
    dialogue.flush();
    std::cout.flush();
    std::cerr << name << ": " << error.what() << "\n";
    return 1;
  }
  dialogue.flush();
  std::cout.flush();
  return status;
}

}  // namespace wadtools
