#include "wadtools/program_main.h"

#include <cctype>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "wadtools/dialogue.h"
#include "wadtools/errors.h"

namespace wadtools {

namespace {

void showHelp(const ProgramInfo& info) {
  std::string page(info.name);
  for (char& c : page) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::cout << info.usage << "\n\n"
            << "Started with no arguments, it asks on the console, one answer per line, for\n"
            << info.dialogue << "\n"
            << "Start it in the folder that holds your WADs: names are found as on DOS\n"
            << "(C:\\WADS\\MAP.WAD), in any letter case.\n\n"
            << "Exit status: 0 a normal end (QUIT, no more files, the end of input),\n"
            << "1 a file that cannot be opened, read or written, 2 a bad command line.\n"
            << "More in: man " << page << "\n";
}

}  // namespace

int programMain(int argc, char** argv, const ProgramInfo& info, const std::function<void(Dialogue&)>& run) {
  std::ios::sync_with_stdio(false);
  if (argc > 1) {
    std::string argument = argv[1];
    if (argc == 2 && argument == "--help") {
      showHelp(info);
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
  // A FatalError is one kind of std::exception; both end the run alike.
  std::optional<std::string> failure;
  {
    std::unique_ptr<Console> console = makeTerminalConsole();
    Dialogue dialogue(*console);
    try {
      run(dialogue);
    } catch (const ProgramEnd&) {
    } catch (const std::exception& error) {
      failure = error.what();
    }
    // The dialogue and then the console end here, so all that was shown
    // (a line editor holds back the line of a prompt) is out before a
    // failure is told.
  }
  std::cout.flush();
  if (!failure) return 0;
  std::cerr << info.name << ": " << *failure << "\n";
  return 1;
}

}  // namespace wadtools
