#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "balance/requirement.h"
#include "census/examination_options.h"
#include "pictures/cairo_canvas.h"
#include "viewer/viewer_prompts.h"
#include "archive/zip_archive.h"

namespace cli {

// The three programs take different options on one parser.
enum class Program { mapcensus, mapscout, lumpsift };

enum class OutputFormat { text, json, csv };

// A FILE or a -l listing, kept in the order given.
struct InputName {
  bool listing = false;
  std::string name;
};

// What a command line asks for; defaults as the option texts say.
struct CommandLine {
  std::vector<InputName> inputs;
  // Cooperative, fighter, cleric and mage, own class fighter, skills 1, 2 and 3.
  census::ExaminationOptions options{1, 6, 0, 7};
  std::string report;  // -o: the text file appended to; empty for none
  OutputFormat format = OutputFormat::text;
  bool quiet = false;
  // --pictures: the folder of the map pictures; empty for none.
  std::string pictures;
  // --web: the folder of the web site (pages, pictures, census.jsonl); empty for none.
  std::string web;
  pictures::PictureFormat pictureFormat = pictures::PictureFormat::svg;
  viewer::ViewPace pace = viewer::ViewPace::fast;
  // --pause: MAPSCOUT pauses even when standard input is no terminal.
  bool pause = false;
  // --entry-limit: the most bytes one entry of an archive may unpack to.
  uint64_t entryLimit = archive::kDefaultEntryBound;
  // -j: the workers examining at once; 0 for one per processor.
  size_t jobs = 0;
  // --archive-limit: the most bytes all the entries of one archive may unpack to.
  uint64_t archiveLimit = archive::kDefaultArchiveBound;
  // --balance: the balance figures in every rendering; --require: the rules checked.
  bool balance = false;
  std::vector<balance::Requirement> requirements;
  // --compare OLD NEW: the two revisions compared, in place of FILEs; empty for none.
  std::vector<std::string> compare;
  // --textconv FILE: the file whose census facts are written; empty for none.
  std::string textconv;
};

// A command to run, or the exit status after help, the version or a
// refusal was printed.
struct ParseResult {
  std::optional<CommandLine> command;
  int status = 0;
};

// Reads the arguments after the program's name. --help and --version go to
// `out` (status 0); a bad command line is one line on `err` naming the
// option and the values it takes (status 2).
ParseResult parseCommandLine(Program program, const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err);

// "MAPCENSUS", the name in --version.
std::string_view programName(Program program);

// "mapcensus", the name as a command, which begins every command-line warning
// and error.
std::string_view commandName(Program program);

}  // namespace cli
