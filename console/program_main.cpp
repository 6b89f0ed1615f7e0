#include "console/program_main.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "console/dialogue.h"
#include "platform/errors.h"

namespace console {

int programMain(std::string_view name, const std::function<int(Dialogue&)>& run) {
  std::ios::sync_with_stdio(false);
  // A file-size limit is then an ordinary write failure, reported like any other.
  std::signal(SIGXFSZ, SIG_IGN);
  int status = 0;
  // A FatalError is one kind of std::exception; both end the run alike.
  std::optional<std::string> failure;
  {
    std::unique_ptr<Console> console = makeTerminalConsole();
    Dialogue dialogue(*console);
    try {
      status = run(dialogue);
    } catch (const platform::ProgramEnd&) {
      status = 0;
    } catch (const std::exception& error) {
      failure = error.what();
    }
    // The dialogue and then the console end here, so all that was shown
    // (a line editor holds back the line of a prompt) is out before a
    // failure is told.
  }
  std::cout.flush();
  if (!failure) return status;
  std::cerr << name << ": " << *failure << "\n";
  return 1;
}

}  // namespace console
