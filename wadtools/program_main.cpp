#include "wadtools/program_main.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "wadtools/dialogue.h"
#include "wadtools/errors.h"

namespace wadtools {

int programMain(int argc, char** argv, const ProgramInfo& info, const std::function<void(Dialogue&)>& run) {
  std::ios::sync_with_stdio(false);
  if (argc > 1) {
    std::string argument = argv[1];
    if (argc == 2 && argument == "--help") {
      std::cout << info.usage << "\n\n"
                << "Everything is asked on the console, one answer per line.\n"
                << "SAME at the text-file or WAD question stands for the name of the last pass;\n"
                << "QUIT ends the program at most questions.\n";
      return 0;
    }
    if (argc == 2 && argument == "--version") {
      std::cout << info.name << " " << WADTOOLS_VERSION << "\n";
      return 0;
    }
    std::cerr << info.name << ": unexpected argument '" << argument << "' (the program takes none; try --help)\n";
    return 2;
  }
  std::unique_ptr<Console> console = makeTerminalConsole();
  Dialogue dialogue(*console);
  // A FatalError is one kind of std::exception; both end the run alike.
  std::optional<std::string> failure;
  try {
    run(dialogue);
  } catch (const ProgramEnd&) {
  } catch (const std::exception& error) {
    failure = error.what();
  }
  dialogue.flush();
  std::cout.flush();
  if (!failure) return 0;
  std::cerr << info.name << ": " << *failure << "\n";
  return 1;
}

}  // namespace wadtools
