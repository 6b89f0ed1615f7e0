#include "wadtools/program_main.h"

#include <csignal>
#include <exception>
#include <iostream>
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
  // A file-size limit is then an ordinary write failure, reported like any other.
  std::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<Console> console = makeTerminalConsole();
  Dialogue dialogue(*console);
  try {
    run(dialogue);
  } catch (const ProgramEnd&) {
    dialogue.flush();
    std::cout.flush();
    return 0;
  } catch (const FatalError& error) {
    dialogue.flush();
    std::cout.flush();
    std::cerr << info.name << ": " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    dialogue.flush();
    std::cout.flush();
    std::cerr << info.name << ": " << error.what() << "\n";
    return 1;
  }
  dialogue.flush();
  std::cout.flush();
  return 0;
}

}  // namespace wadtools
