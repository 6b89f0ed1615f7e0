// Writes a DIR /W listing of the WADs in the folders named, for the programs'
// directory-file question.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/listing_writer.h"
#include "text/screen_text.h"

namespace {

constexpr const char* kUsage =
    "usage: wadlisting [-r] FOLDER...\n"
    "\n"
    "Writes to standard output a DIR /W listing of each FOLDER: a directory line\n"
    "with the folder's absolute path, then the name of every file in it whose name\n"
    "ends in .wad (in any case), in upper case, sorted, five to a line, CR LF line\n"
    "ends. MAPCENSUS and LUMPSIFT read it at their directory-file question:\n"
    "\n"
    "  wadlisting ~/wads > ~/wads/FILES.DIR\n"
    "\n"
    "  -r, --recursive  the folders below each FOLDER too, one directory line each\n"
    "  -h, --help       this text\n"
    "      --version    the version\n"
    "\n"
    "Names a listing cannot hold (a blank inside, two names equal in upper case,\n"
    "\".WAD\" before the end, a name beginning with DIRECTORY) are left out with a\n"
    "warning on standard error.\n"
    "\n"
    "Exit status: 0 the listing is written; 1 a folder could not be read or the\n"
    "listing could not be written (the rest is still listed); 2 a bad command line.\n"
    "More in: man wadlisting\n";

// Returns the exit status as well as printing, so main can end with it in one statement.
int badCommandLine(const std::string& problem) {
  std::cerr << "wadlisting: " << problem << " (try --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the first output, since its effect after any is not defined by the
  // standard.
  std::ios::sync_with_stdio(false);
  bool recursive = false;
  bool optionsEnded = false;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // An empty argument and a lone "-" count as folders, and so does everything after "--": `--
    // -r` lists a folder named "-r".
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      folders.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-r" || argument == "--recursive") {
      recursive = true;
    } else if (argument == "-h" || argument == "--help") {
      // Arguments are taken from left to right and the first decisive one ends the run: `--help
      // -x` prints this text with status 0, while `-x --help` is a bad command line with status 2.
      std::cout << kUsage;
      return 0;
    } else if (argument == "--version") {
      std::cout << "wadlisting " << WADTOOLS_VERSION << "\n";
      return 0;
    } else {
      return badCommandLine("unknown option '" + argument + "'");
    }
  }
  if (folders.empty()) return badCommandLine("name at least one folder");

  // At a terminal, no name in the listing can send it commands.
  const bool screen = ::isatty(STDOUT_FILENO) == 1;
  bool allRead = platform::writeListing(
      folders, recursive,
      [screen](const std::string& text) {
        std::string shown;
        if (screen) text::appendScreenSafeLines(shown, text);
        // Binds to one of the two strings without a copy. A file or pipe gets the text byte for
        // byte; only a terminal gets the altered form.
        const std::string& bytes = screen ? shown : text;
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      },
      [](const std::string& message) {
        // Pushes out the listing text so far, so that a warning appears after it when both streams
        // reach the same screen.
        std::cout.flush();
        std::cerr << "wadlisting: " << message << "\n";
      });
  // Buffered bytes may fail only when they are flushed, so the stream is tested after this and not
  // before.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "wadlisting: cannot write the listing: " << std::strerror(errno) << "\n";
    return 1;
  }
  return allRead ? 0 : 1;
}
