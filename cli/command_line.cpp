/*
 * Turns the arguments of one of three console programs into a CommandLine. parseCommandLine
 * declares the options that program has, lets CLI11 split the line into plain strings in Typed,
 * and passes these to the judge functions, which check them and store converted values. A value
 * that fails throws a Refusal, caught at the end of parseCommandLine, which prints one line and
 * returns status 2. The order of the judges matters: the report is settled before the pictures,
 * and the inputs are gathered last.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include "census/option_names.h"
#include "cli/input_sources.h"
#include "text/answer_parsing.h"
#include "console/console.h"
#include "text/name_checks.h"
#include "text/name_cut.h"
#include "text/screen_text.h"

namespace cli {

namespace {

// The views point at string literals, so nothing here owns text. `name` is printed by --version;
// `command` opens error lines and names the program in its help.
struct ProgramTexts {
  std::string_view name;
  std::string_view command;
  std::string_view summary;
  std::string_view defaults;
  std::string_view example;
  std::string_view dialogue;
};

// The texts are static, so the returned reference, and the views taken from it by programName and
// commandName, stay valid after the call.
const ProgramTexts& textsOf(Program program) {
  static const ProgramTexts census{
      "MAPCENSUS", "mapcensus",
      "Hexen version of MAPCENSUS: counts, for every map of every WAD FILE and of\n"
      "every WAD named in a saved DIR /W listing, what a player of the chosen mode,\n"
      "classes and skills meets, with the map's exits, doors, movers, REJECT size\n"
      "and MAPINFO, and writes the census to standard output; -o appends the text\n"
      "report to a file, byte for byte as the console dialogue writes it, and\n"
      "--pictures draws every map and skill group, with an index.html, into a\n"
      "folder; --web writes a site of pages with the census and the pictures.\n"
      "Files are examined in the order given; a missing or damaged one is\n"
      "named on standard error and the others go on. A PK3 or ZIP archive is\n"
      "examined as the WADs it holds, each named ARCHIVE.PK3:maps/name.wad, and its\n"
      "MAPINFO texts.",
      "Defaults: --mode cooperative --classes FCM --own F --skill 7 --format text\n"
      "--entry-limit 2G --archive-limit 16G -j (one per processor); with one class,\n"
      "the own class is that class. At any -j every output is written in the order\n"
      "of -j 1.",
      "  mapcensus -m coop -c fc --own c -s 1 -f json MYMAPS.WAD -l FILES.DIR\n"
      "  mapcensus -q -o report.txt *.wad\n"
      "  mapcensus -q -s 3 --pictures mappics --picture-format png MYMAPS.WAD\n"
      "  mapcensus -q --web site *.wad    (then open site/index.html)\n"
      "  mapcensus -m c -s 3 --balance --require 'hp_per_health <= 40' MYHUB.WAD\n"
      "  mapcensus -s 3 --compare old/MYMAPS.WAD MYMAPS.WAD --pictures changes\n"
      "  git config diff.hexen.textconv \"mapcensus --textconv\"",
      "Started with no arguments, MAPCENSUS asks everything on the console, one\n"
      "answer per line: the text file, then one WAD or a DIR /W listing, then the\n"
      "player mode, classes, own class and skill levels; it shows the census of\n"
      "every map and appends it to the text file, then offers another file.\n"
      "SAME at the text-file or WAD question stands for the name of the last pass;\n"
      "QUIT ends the program at most questions.\n"};
  static const ProgramTexts scout{
      "MAPSCOUT", "mapscout",
      "Hexen version of MAPSCOUT: shows on the console what a player of the chosen\n"
      "mode, classes and skills meets on every map of FILE, with the map's exits,\n"
      "doors, movers and REJECT size, at the pace chosen, with all its pauses; it\n"
      "writes no file and ends after the file. A PK3 or ZIP archive is shown as the\n"
      "WADs it holds, one after the other. With no terminal on standard input it\n"
      "does not pause, unless --pause is given.",
      "Defaults: --mode cooperative --classes FCM --own F --skill 7 --pace fast\n"
      "--entry-limit 2G --archive-limit 16G; with one class, the own class is that class.",
      "  mapscout -m s -c m -s 3 -p medium MYMAPS.WAD",
      "Started with no arguments, MAPSCOUT asks everything on the console, one answer\n"
      "per line: the WAD, the player mode, classes, own class and skill levels and the\n"
      "pace (S)LOW, (M)EDIUM or (F)AST, then shows the WAD and offers another.\n"
      "SAME at the WAD question stands for the WAD of the last pass; QUIT ends the\n"
      "program at most questions and pauses.\n"};
  static const ProgramTexts sift{
      "LUMPSIFT", "lumpsift",
      "LUMPSIFT for Hexen: copies the MAPINFO lumps of every WAD FILE and of every WAD\n"
      "named in a saved DIR /W listing, each under its WAD's name, to standard output,\n"
      "or with -o appended to a text file in the layout the console dialogue writes.\n"
      "A PK3 or ZIP archive gives the copies of the WADs it holds and of its MAPINFO\n"
      "texts, these under the archive's name.",
      "Without -o the copies go to standard output, byte for byte as in the file.\n"
      "Defaults: --entry-limit 2G --archive-limit 16G -j (one per processor); at any\n"
      "-j the copies come in the order of -j 1.",
      "  lumpsift -o mapinfo.txt MYMAPS.WAD -l FILES.DIR",
      "Started with no arguments, LUMPSIFT asks everything on the console, one answer\n"
      "per line: the text file, then one WAD or a DIR /W listing; it appends every\n"
      "MAPINFO lump to the text file, then offers another file.\n"
      "SAME at the text-file or WAD question stands for the name of the last pass;\n"
      "QUIT ends the program at most questions.\n"};
  switch (program) {
    case Program::mapcensus:
      return census;
    case Program::mapscout:
      return scout;
    case Program::lumpsift:
      break;
  }
  return sift;
}

// Reaches only LUMPSIFT's help: MAPSCOUT's is written in the footer itself, and MAPCENSUS has the
// longer text below.
constexpr std::string_view kExitText =
    "Exit status: 0 every file examined; 1 a file missing, damaged or unreadable, or\n"
    "the text file cannot be written; 2 a bad command line.";
constexpr std::string_view kCensusExitText =
    "Exit status: 0 every file examined; 1 a file missing, damaged or unreadable, or\n"
    "the text file or the pictures' or the site's folder cannot be written;\n"
    "2 a bad command line; 3 every file examined and a --require rule not met.\n"
    "With --compare: 0 nothing differs; 1 something differs; 2 a bad command line,\n"
    "OLD or NEW missing or damaged, or a picture that cannot be written.\n"
    "--textconv ends with 0, a damaged FILE written as the line DAMAGED: REASON.";

// A refusal: the option, the value given and the values it takes.
struct Refusal {
  // The complete message after the program's name and colon; parseCommandLine adds only the line
  // end.
  std::string text;
};

// Never returns, so callers may dereference the optional they tested right after it. With
// "--skill", "9" and "a number from 1 to 7" the message is: --skill "9": takes a number from 1 to
// 7. The typed value passes through cutName and screenSafe before it is shown.
[[noreturn]] void refuse(std::string_view option, std::string_view value, std::string_view takes) {
  throw Refusal{std::string(option) + " \"" + text::screenSafe(text::cutName(value)) + "\": takes " + std::string(takes)};
}

std::optional<int> skillOfText(const std::string& text) {
  // Exactly one character is taken, so "07", "3 " and an empty value are refused along with "0"
  // and "8".
  if (text.size() != 1 || text[0] < '1' || text[0] > '7') return std::nullopt;
  return text[0] - '0';
}

// Takes the whole word or its first letter in any case; something between them, such as "med",
// gives nullopt and is refused by parseCommandLine.
std::optional<viewer::ViewPace> paceOfName(const std::string& name) {
  std::string upper = text::upperCase(name);
  if (upper == "SLOW" || upper == "S") return viewer::ViewPace::slow;
  if (upper == "MEDIUM" || upper == "M") return viewer::ViewPace::medium;
  if (upper == "FAST" || upper == "F") return viewer::ViewPace::fast;
  return std::nullopt;
}

std::optional<pictures::PictureFormat> pictureFormatOfName(const std::string& name) {
  std::string upper = text::upperCase(name);
  if (upper == "SVG") return pictures::PictureFormat::svg;
  if (upper == "PNG") return pictures::PictureFormat::png;
  return std::nullopt;
}

// The largest --archive-limit: far past any disk of WADs.
constexpr uint64_t kLargestArchiveBound = uint64_t{1024} << 30;

// A size in bytes, or in KiB, MiB or GiB with K, M or G after the number,
// from 1 byte to `largest`.
std::optional<uint64_t> sizeOfText(const std::string& text, uint64_t largest) {
  // Counts the leading digits and afterwards serves as the index of the unit letter.
  size_t digits = 0;
  uint64_t value = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    value = value * 10 + static_cast<uint64_t>(text[digits] - '0');
    // Tested after each digit, which keeps the next multiplication from overflowing: with the
    // largest bound used for archives, 2^40, the value never passes about 1.1e13 before it is
    // refused.
    if (value > largest) return std::nullopt;
  }
  // At least one digit and at most one character after the digits: "G" and "2GB" both fail here.
  if (digits == 0 || text.size() > digits + 1) return std::nullopt;
  if (text.size() == digits + 1) {
    int shift = 0;
    switch (text[digits]) {
      case 'k':
      case 'K':
        shift = 10;
        break;
      case 'm':
      case 'M':
        shift = 20;
        break;
      case 'g':
      case 'G':
        shift = 30;
        break;
      default:
        return std::nullopt;
    }
    // Compares in units before shifting, so the shift cannot overflow. For "2000G" against 2^40
    // bytes, 2^40 >> 30 is 1024, and 2000 is refused.
    if (value > (largest >> shift)) return std::nullopt;
    // "16G" becomes 16 << 30, or 17179869184 bytes.
    value <<= shift;
  }
  // Zero comes this far, as "0" or "0K", because it passes the upper bounds above.
  if (value == 0 || value > largest) return std::nullopt;
  return value;
}

// A number of workers, 1 to 256.
std::optional<size_t> jobsOfText(const std::string& text) {
  // Three characters are enough for 256 and keep the sum at 999 or less; "0004" is refused for its
  // length, although its value would fit.
  if (text.empty() || text.size() > 3) return std::nullopt;
  size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  if (value < 1 || value > 256) return std::nullopt;
  return value;
}

std::optional<OutputFormat> formatOfName(const std::string& name) {
  std::string upper = text::upperCase(name);
  if (upper == "TEXT") return OutputFormat::text;
  if (upper == "JSON") return OutputFormat::json;
  if (upper == "CSV") return OutputFormat::csv;
  return std::nullopt;
}

// The option values as typed, judged after CLI11 has split the line.
struct Typed {
  // Kept apart from the listings, which parseCommandLine holds in a vector of their own;
  // gatherInputs merges the two again in typed order.
  std::vector<std::string> files;
  // An empty string may mean that the option was absent or that it was given an empty value, so
  // the judges ask app.count which of the two it was.
  std::string mode, classes, own, skill, report, format, pace, entryLimit, archiveLimit, pictures, web, pictureFormat, jobs;
  std::vector<std::string> requirements;
  std::vector<std::string> compare;
  std::string textconv;
  bool quiet = false;
  bool pause = false;
  bool balance = false;
  bool version = false;
};

// Mode comes first, then classes, then the own class, since each check relies on the values
// settled before it. An option that was not given leaves the default in command.options alone.
void judgeExamination(const Typed& typed, const CLI::App& app, CommandLine& command) {
  census::ExaminationOptions& options = command.options;
  if (app.count("--mode") > 0) {
    std::optional<int> mode = census::modeOfName(typed.mode);
    if (!mode) refuse("--mode", typed.mode, "single, cooperative or deathmatch (or s, c, d, coop, dm)");
    options.playerMode = *mode;
  }
  if (app.count("--classes") > 0) {
    std::optional<int> choice = census::classChoiceOfLetters(typed.classes);
    if (!choice) refuse("--classes", typed.classes, "F, C, M, FC, CM, FM or FCM (any case, any order)");
    options.classChoice = *choice;
  }
  // Choices 0 to 2 are the single classes; higher ones are combinations.
  const bool oneClass = options.classChoice <= 2;
  // Tests the resulting choice and not whether --classes was typed, so single mode is also refused
  // when the default choice, FCM in the help, is still in place.
  if (options.playerMode == 0 && !oneClass) {
    refuse("--classes", census::classLetters(options.classChoice), "only one class, F, C or M, in single mode");
  }
  // One class is also the own class, as the dialogue sets it.
  if (oneClass) options.myClass = options.classChoice;
  if (app.count("--own") > 0) {
    std::optional<int> own = census::classChoiceOfLetters(typed.own);
    if (!own || *own > 2) refuse("--own", typed.own, "F, C or M");
    // With one class, --own may only repeat it: "-c f --own f" passes, "-c f --own c" is refused.
    if (oneClass && *own != options.classChoice) {
      std::string letter(census::classLetter(options.classChoice));
      refuse("--own", typed.own, letter + " only, the one class of --classes " + letter);
    }
    options.myClass = *own;
  }
  if (app.count("--skill") > 0) {
    std::optional<int> skill = skillOfText(typed.skill);
    if (!skill) refuse("--skill", typed.skill, "a number from 1 to 7");
    options.skillChoice = static_cast<int16_t>(*skill);
  }
}

void judgeReport(const Typed& typed, const CLI::App& app, CommandLine& command) {
  // The report name then stays empty, which judgePictures and the census command read as no
  // report.
  if (app.count("--report") == 0) return;
  if (text::fileNameProblem(typed.report, text::FileKind::text)) {
    refuse("--report", typed.report, "a text file name, not empty and not ending in WAD, SYS, COM, EXE or BAT");
  }
  command.report = typed.report;
}

// Must run after judgeReport, because it compares the folder's name with command.report, which is
// empty until then.
void judgePictures(const Typed& typed, const CLI::App& app, CommandLine& command) {
  if (app.count("--picture-format") > 0) {
    std::optional<pictures::PictureFormat> format = pictureFormatOfName(typed.pictureFormat);
    if (!format) refuse("--picture-format", typed.pictureFormat, "svg or png");
    // The format alone would have no effect, so it is refused without a folder to draw into. Its
    // value is judged first, so a bad format is named before the absent folder.
    if (app.count("--pictures") == 0 && app.count("--web") == 0) {
      throw Refusal{"--picture-format: only with --pictures DIR or --web DIR (try --help)"};
    }
    command.pictureFormat = *format;
  }
  if (app.count("--web") > 0) {
    // An empty name must stop here, since runCensusCommand takes an empty command.web to mean that
    // no site was asked for.
    if (typed.web.empty()) refuse("--web", typed.web, "a folder's name, not empty");
    if (app.count("--pictures") > 0) refuse("--web", typed.web, "a site without --pictures: it holds its own pictures");
    if (typed.web == command.report) refuse("--web", typed.web, "a folder other than the report file");
    command.web = typed.web;
    // Leaves command.pictures empty: with a site, the census command draws into the site's folder.
    return;
  }
  if (app.count("--pictures") == 0) return;
  // Refused for the same reason as an empty site name: stored, it would look like an option not
  // given.
  if (typed.pictures.empty()) refuse("--pictures", typed.pictures, "a folder's name, not empty");
  // The report is a file of its own; a folder of the same name would take its place.
  if (typed.pictures == command.report) refuse("--pictures", typed.pictures, "a folder other than the report file");
  command.pictures = typed.pictures;
}

// --compare OLD NEW and --textconv FILE name their own files; false when
// neither is given.
bool judgeRevisions(const Typed& typed, const CLI::App& app, CommandLine& command) {
  // CLI11's count throws for an option name that was never declared. The names asked for in this
  // function exist for MAPCENSUS alone, so it may only be called for that program.
  const bool comparing = app.count("--compare") > 0;
  const bool textconv = app.count("--textconv") > 0;
  if (!comparing && !textconv) return false;
  if (comparing && textconv) throw Refusal{"--compare and --textconv: one or the other (try --help)"};
  const std::string option = comparing ? "--compare" : "--textconv";
  // Always throws, so a call to it ends the judging. For --report beside --compare the text is:
  // --report: not with --compare, which names its own files (try --help).
  auto notWith = [&option](const std::string& what, const char* why) {
    throw Refusal{what + ": not with " + option + ", " + why + " (try --help)"};
  };
  const char* const ownFiles = "which names its own files";
  if (!typed.files.empty()) notWith("FILE \"" + text::screenSafe(text::cutName(typed.files.front())) + "\"", ownFiles);
  // --pictures is missing from this list because --compare can draw its changes; only --textconv
  // refuses it, below.
  for (const char* other : {"--listing", "--report", "--web"}) {
    if (app.count(other) > 0) notWith(other, ownFiles);
  }
  if (textconv) {
    if (app.count("--pictures") > 0) notWith("--pictures", "which writes the census's counts alone");
    for (const char* other : {"--balance", "--require"}) {
      if (app.count(other) > 0) notWith(other, "which writes the census's counts alone");
    }
    // The output of --textconv does not depend on these, so giving one is refused instead of being
    // silently ignored.
    for (const char* fixed : {"--mode", "--classes", "--own", "--skill", "--format", "--quiet"}) {
      if (app.count(fixed) > 0) notWith(fixed, "which writes every mode, class and skill one way");
    }
    command.textconv = typed.textconv;
    return true;
  }
  // The option is declared to take one or two values, so a lone OLD passes CLI11 and gets this
  // message.
  if (typed.compare.size() != 2) throw Refusal{"--compare: takes two files, OLD and NEW (try --help)"};
  command.compare = typed.compare;
  return true;
}

// FILEs and listings in the order given: CLI11 records each value's option.
void gatherInputs(const CLI::App& app, const Typed& typed, const std::vector<std::string>& listings,
                  CommandLine& command) {
  // Each is the position of the next value to take from its own vector. For "a.wad -l x.dir b.wad"
  // the parse order is FILE, listing, FILE, which yields a.wad, x.dir, b.wad.
  size_t file = 0, listing = 0;
  for (const CLI::Option* option : app.parse_order()) {
    // The name must match the one under which parseCommandLine declares the positional option. The
    // bound keeps the index inside the vector, whatever number of entries CLI11 recorded.
    if (option->get_name() == "FILE" && file < typed.files.size()) {
      command.inputs.push_back({false, typed.files[file++]});
    } else if (option->check_name("--listing") && listing < listings.size()) {
      command.inputs.push_back({true, listings[listing++]});
    }
  }
  // Standard input holds one thing only: one WAD, archive or listing.
  bool standardInput = false;
  for (const InputName& input : command.inputs) {
    if (input.name == kStandardInputName) {
      // One flag covers both kinds, so "- -l -" is refused just like "- -": the first reader would
      // leave nothing for the second.
      if (standardInput) {
        refuse(input.listing ? "--listing" : "FILE", input.name, "standard input once only, as one FILE or one listing");
      }
      standardInput = true;
      // Skips the name check below, which is meant for the names of real files.
      continue;
    }
    // Only listings are checked by name here; a FILE goes on as typed.
    if (input.listing && text::fileNameProblem(input.name, text::FileKind::directory)) {
      refuse("--listing", input.name, "a DIR /W listing's name, not empty and not ending in WAD, SYS, COM, EXE or BAT");
    }
  }
  // Reached for a line with options alone, such as "mapcensus -q". With --compare or --textconv
  // this function is not called, so they need no FILE.
  if (command.inputs.empty()) throw Refusal{"no FILE given (try --help)"};
}

}  // namespace

std::string_view programName(Program program) { return textsOf(program).name; }

std::string_view commandName(Program program) { return textsOf(program).command; }

// The result holds a command and status 0 when there is work to do. Without a command the caller
// ends with the status given: 0 after help or the version, 2 after a refusal.
ParseResult parseCommandLine(Program program, const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err) {
  const ProgramTexts& texts = textsOf(program);
  // These three decide both which options are declared and which are asked about later. The two
  // must agree, because CLI11's count throws for an undeclared name.
  const bool census = program == Program::mapcensus;
  const bool scout = program == Program::mapscout;
  const bool sift = program == Program::lumpsift;

  CLI::App app{std::string(texts.summary) + "\n", std::string(texts.command)};
  app.set_help_flag("-h,--help", "Show this help");
  // CLI11 keeps references to these fields and to the listings and fills them during parse, so
  // they must outlive that call.
  Typed typed;
  std::vector<std::string> listings;
  app.add_flag("--version", typed.version, "Show the name and version");
  auto single = [&app](const std::string& names, std::string& value, const std::string& help,
                       const std::string& type) {
    // Given twice, the last value wins: "-s 1 -s 3" examines skill 3.
    return app.add_option(names, value, help)->type_name(type)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  };
  if (census || sift) {
    // Without extra arguments each -l takes a single value, so in "-l x.dir a.wad" the second name
    // is a FILE and not another listing.
    app.add_option("-l,--listing", listings, "A DIR /W listing whose WADs are examined; - is standard input")
        ->type_name("LISTING")
        ->allow_extra_args(false);
  }
  if (census || scout) {
    single("-m,--mode", typed.mode, "single, cooperative or deathmatch (s c d coop dm)", "MODE");
    single("-c,--classes", typed.classes, "F, C, M, FC, CM, FM or FCM (one in single mode)", "CLASSES");
    single("--own", typed.own, "Own class after several classes: F, C or M", "CLASS");
    single("-s,--skill", typed.skill, "1, 2, 3; 4 (1+2), 5 (2+3), 6 (1+3), 7 (all)", "1..7");
  }
  if (census || sift) {
    single("-o,--report", typed.report,
           census ? "Append the report to FILE as the dialogue does" : "Append the copies to FILE, not standard output",
           "FILE");
  }
  if (census) {
    single("-f,--format", typed.format, "Standard output: text, json (JSON Lines) or csv", "FORMAT");
    app.add_flag("-q,--quiet", typed.quiet, "Nothing on standard output");
    single("--pictures", typed.pictures, "Also a picture of every map and skill in DIR", "DIR");
    single("--web", typed.web, "Also a web site of the census and its pictures in DIR", "DIR");
    single("--picture-format", typed.pictureFormat, "The pictures: svg or png (default svg)", "FORMAT");
    app.add_flag("--balance", typed.balance, "Balance figures per skill level, hub and FILE");
    // May be repeated, one rule each time; a FILE that follows a rule is not swallowed as another
    // one.
    app.add_option("--require", typed.requirements, "A rule FIELD OP NUMBER checked (exit 3 when not met)")
        ->type_name("RULE")
        ->allow_extra_args(false);
    app.add_option("--compare", typed.compare,
                   "What changed from OLD to NEW, in place of FILEs; with --pictures, drawn too")
        ->type_name("OLD NEW")
        ->expected(1, 2)
        ->allow_extra_args(false);
    single("--textconv", typed.textconv, "FILE's census one fact a line, for git diff", "FILE");
  }
  if (scout) {
    single("-p,--pace", typed.pace, "slow, medium or fast (s m f)", "PACE");
    app.add_flag("--pause", typed.pause, "Pause for Enter even with no terminal");
  }
  if (census || sift) single("-j,--jobs", typed.jobs, "Workers at once, 1 to 256 (default: processors)", "N");
  single("--entry-limit", typed.entryLimit, "Largest PK3/ZIP entry unpacked (bytes; K, M, G)", "SIZE");
  single("--archive-limit", typed.archiveLimit, "Most bytes unpacked from one PK3/ZIP (bytes; K, M, G)", "SIZE");
  // Without a leading dash the name declares a positional option, which collects the values that
  // belong to no other option.
  app.add_option("FILE", typed.files, scout ? "The WAD or PK3/ZIP archive to show; - is standard input"
                                       : "A WAD, PK3/ZIP archive or folder of them; - is standard input")
      ->type_name("");
  // The views are turned into strings because the standard library of this language level joins
  // strings, not views, with +.
  app.footer(std::string(texts.defaults) + "\n\nExamples:\n" + std::string(texts.example) + "\n\n" +
             (scout ? std::string("Exit status: 0 the file was shown; 1 it is missing, damaged or unreadable;\n"
                                  "2 a bad command line.")
                    : std::string(census ? kCensusExitText : kExitText)) +
             "\n\n" + std::string(texts.dialogue) +
             "Start it in the folder that holds your WADs: names are found as on DOS\n"
             "(C:\\WADS\\MAP.WAD), in any letter case.\n"
             "More in: man " + std::string(texts.command) + "\n");

  // CLI11's parse of a vector expects the last argument first, as it takes them from the back: "-s
  // 3 a.wad" goes in as a.wad, 3, -s.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // The inner block turns CLI11's errors into a Refusal, which the outer one catches together
    // with those of the judges.
    try {
      app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      // CallForHelp derives from ParseError, so its handler has to come first or a request for
      // help would end as a bad command line.
      out << app.help();
      return {std::nullopt, 0};
    } catch (const CLI::ParseError& error) {
      throw Refusal{std::string(error.what()) + " (try --help)"};
    }
    // Answered before any value is judged, so --version needs no FILE and passes over a bad
    // --skill; an unknown option has already been refused by then.
    if (typed.version) {
      out << texts.name << " " << WADTOOLS_VERSION << "\n";
      return {std::nullopt, 0};
    }
    // Starts with the defaults, which the steps below replace only where the line gives something
    // else.
    CommandLine command;
    if (census || scout) judgeExamination(typed, app, command);
    if (census || sift) judgeReport(typed, app, command);
    // The program is tested first so that count is not asked about an option the other two do not
    // have.
    if (census && app.count("--format") > 0) {
      std::optional<OutputFormat> format = formatOfName(typed.format);
      if (!format) refuse("--format", typed.format, "text, json or csv");
      command.format = *format;
    }
    // Flags and lists a program does not declare keep their initial false or empty state in Typed,
    // so they can be copied without asking which program runs.
    command.quiet = typed.quiet;
    if (census) judgePictures(typed, app, command);
    command.balance = typed.balance;
    // Rules keep the order in which they were typed, and the first that cannot be parsed ends the
    // command line.
    for (const std::string& rule : typed.requirements) {
      std::optional<balance::Requirement> requirement = balance::parseRequirement(rule);
      if (!requirement) {
        refuse("--require", rule,
               "FIELD OP NUMBER: a field of docs/balance.md, one of < <= > >= == !=, an integer or a decimal");
      }
      command.requirements.push_back(std::move(*requirement));
    }
    if (scout && app.count("--pace") > 0) {
      std::optional<viewer::ViewPace> pace = paceOfName(typed.pace);
      if (!pace) refuse("--pace", typed.pace, "slow, medium or fast (or s, m, f)");
      command.pace = *pace;
    }
    if (app.count("--entry-limit") > 0) {
      // The bound passed in is the ceiling, so a larger entry limit than kDefaultEntryBound cannot
      // be asked for.
      std::optional<uint64_t> limit = sizeOfText(typed.entryLimit, archive::kDefaultEntryBound);
      if (!limit) refuse("--entry-limit", typed.entryLimit, "a size from 1 to 2G: bytes, or a number with K, M or G");
      command.entryLimit = *limit;
    }
    if ((census || sift) && app.count("--jobs") > 0) {
      std::optional<size_t> jobs = jobsOfText(typed.jobs);
      // Zero is refused because runCensusCommand reads a job count of 0 as one worker per
      // processor.
      if (!jobs) refuse("--jobs", typed.jobs, "a number of workers from 1 to 256");
      command.jobs = *jobs;
    }
    if (app.count("--archive-limit") > 0) {
      std::optional<uint64_t> limit = sizeOfText(typed.archiveLimit, kLargestArchiveBound);
      if (!limit) {
        refuse("--archive-limit", typed.archiveLimit, "a size from 1 to 1024G: bytes, or a number with K, M or G");
      }
      command.archiveLimit = *limit;
    }
    // Names the second file, the first one too many.
    if (scout && typed.files.size() > 1) refuse("FILE", typed.files[1], "one WAD only, not a second one");
    // Only MAPSCOUT refuses a folder; the other programs take one as a FILE.
    if (scout && typed.files.size() == 1 && isFolder(typed.files[0])) {
      refuse("FILE", typed.files[0], "one WAD or PK3/ZIP archive, not a folder");
    }
    // Standard input holds the WAD: nothing is left there to answer a pause.
    if (typed.pause && typed.files.size() == 1 && typed.files[0] == kStandardInputName) {
      throw Refusal{"--pause: not with FILE - (standard input holds the WAD)"};
    }
    command.pause = typed.pause;
    // Comes after the other judges, so a bad --skill is refused with --compare as well. When it
    // returns true the command is complete, and gathering inputs would wrongly ask for a FILE.
    if (census && judgeRevisions(typed, app, command)) return {std::move(command), 0};
    gatherInputs(app, typed, listings, command);
    return {std::move(command), 0};
  } catch (const Refusal& refusal) {
    err << texts.command << ": " << refusal.text << "\n";
    return {std::nullopt, 2};
  }
}

}  // namespace cli
