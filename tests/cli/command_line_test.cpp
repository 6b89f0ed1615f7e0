// The command line's options: values taken, defaults, and the one-line
// refusals of a bad command line.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using cli::CommandLine;
using cli::InputName;
using cli::OutputFormat;
using cli::parseCommandLine;
using cli::Program;

// What one parse leaves behind. command is empty both when the line is refused and when help is
// asked for; status tells the two apart, 2 for a refusal and 0 for help.
struct Parsed {
  std::optional<CommandLine> command;
  int status;
  std::string out;
  std::string err;
};

// Gives the parser string streams in place of the real ones, so a test can compare the output and
// the error text exactly. args holds the arguments alone, without the program's name in front.
Parsed parse(Program program, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  cli::ParseResult result = parseCommandLine(program, args, out, err);
  return {std::move(result.command), result.status, out.str(), err.str()};
}

struct OptionsCase {
  std::vector<std::string> args;
  // The modes are 0 single, 1 cooperative and 2 deathmatch. Own classes are 0 for F, 1 for C and 2
  // for M. The class choice uses the same three numbers for one class, then 3 for FC, 4 for CM, 5
  // for FM and 6 for FCM.
  int playerMode, classChoice, myClass, skillChoice;
};

TEST(CommandLine, ExaminationOptionsTakeEveryFormTheyAreDocumentedWith) {
  // Values are taken in any case, and class letters in any order: "CF" is 3 and "MCF" is 6.
  // Without --own, a single class becomes the own class, so "-c m" gives 2 and 2, while a choice
  // of several leaves it at 0, even "fm" or the default of all three.
  const OptionsCase cases[] = {
      {{"A.WAD"}, 1, 6, 0, 7},  // the defaults
      {{"-m", "s", "-c", "m", "A.WAD"}, 0, 2, 2, 7},
      {{"--mode", "SINGLE", "--classes", "c", "A.WAD"}, 0, 1, 1, 7},
      {{"-m", "coop", "A.WAD"}, 1, 6, 0, 7},
      {{"-m", "Cooperative", "-c", "mc", "--own", "m", "A.WAD"}, 1, 4, 2, 7},
      {{"-m", "dm", "-c", "CF", "A.WAD"}, 2, 3, 0, 7},
      {{"--mode=d", "-c", "fm", "A.WAD"}, 2, 5, 0, 7},
      {{"-m", "deathmatch", "-c", "MCF", "--own", "C", "-s", "5", "A.WAD"}, 2, 6, 1, 5},
      // Several classes take any own class, one the choice leaves out too.
      {{"-c", "cm", "--own", "f", "A.WAD"}, 1, 4, 0, 7},
      // One class may name itself as the own class.
      {{"-c", "C", "--own", "c", "A.WAD"}, 1, 1, 1, 7},
      {{"-s", "1", "A.WAD"}, 1, 6, 0, 1},
      {{"-s", "3", "-s", "6", "A.WAD"}, 1, 6, 0, 6},  // the last one counts
  };
  for (const OptionsCase& c : cases) {
    Parsed parsed = parse(Program::mapcensus, c.args);
    // A refused line has no command, so the test has to stop here before options is read through
    // it; the parser's own message says why.
    ASSERT_TRUE(parsed.command) << c.args[0] << ": " << parsed.err;
    const census::ExaminationOptions& o = parsed.command->options;
    EXPECT_EQ(o.playerMode, c.playerMode) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(o.classChoice, c.classChoice) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(o.myClass, c.myClass) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(o.skillChoice, c.skillChoice) << c.args[0] << " " << c.args[1];
  }
}

TEST(CommandLine, FilesAndListingsKeepTheirOrder) {
  // Listings and files are mixed, with a flag between them and both ways of giving an option its
  // value, because the order has to hold across the two kinds of input and not just within each.
  // Names keep the case they were typed in.
  Parsed parsed = parse(Program::mapcensus, {"a.wad", "-l", "one.dir", "B.Wad", "--listing=two.dir", "-q", "c.WAD"});
  ASSERT_TRUE(parsed.command) << parsed.err;
  std::vector<std::pair<bool, std::string>> inputs;
  // Reduced to pairs, the whole list can be compared in one step, kind and name together.
  for (const InputName& input : parsed.command->inputs) inputs.emplace_back(input.listing, input.name);
  EXPECT_EQ(inputs, (std::vector<std::pair<bool, std::string>>{
                        {false, "a.wad"}, {true, "one.dir"}, {false, "B.Wad"}, {true, "two.dir"}, {false, "c.WAD"}}));
  EXPECT_TRUE(parsed.command->quiet);
  EXPECT_EQ(parsed.command->format, OutputFormat::text);
}

TEST(CommandLine, OutputOptions) {
  Parsed parsed = parse(Program::mapcensus, {"-f", "JSON", "-o", "report.txt", "A.WAD"});
  ASSERT_TRUE(parsed.command) << parsed.err;
  EXPECT_EQ(parsed.command->format, OutputFormat::json);
  EXPECT_EQ(parsed.command->report, "report.txt");
  EXPECT_EQ(parse(Program::mapcensus, {"--format", "csv", "A.WAD"}).command->format, OutputFormat::csv);
  EXPECT_EQ(parse(Program::mapscout, {"-p", "slow", "A.WAD"}).command->pace, viewer::ViewPace::slow);
  EXPECT_EQ(parse(Program::mapscout, {"--pace", "M", "A.WAD"}).command->pace, viewer::ViewPace::medium);
  // Without --pace the viewer runs at the fast pace.
  EXPECT_EQ(parse(Program::mapscout, {"A.WAD"}).command->pace, viewer::ViewPace::fast);
}

TEST(CommandLine, PictureOptions) {
  Parsed none = parse(Program::mapcensus, {"A.WAD"});
  ASSERT_TRUE(none.command) << none.err;
  // An empty folder name means that no pictures were asked for, which is why the refusals below
  // turn down an empty --pictures value.
  EXPECT_EQ(none.command->pictures, "");
  Parsed svg = parse(Program::mapcensus, {"--pictures", "pics", "A.WAD"});
  ASSERT_TRUE(svg.command) << svg.err;
  EXPECT_EQ(svg.command->pictures, "pics");
  EXPECT_EQ(svg.command->pictureFormat, pictures::PictureFormat::svg);
  // The format comes before the folder it belongs to: whether --picture-format is allowed is
  // settled on the whole line and not on what has been read so far.
  Parsed png = parse(Program::mapcensus, {"--picture-format", "PNG", "--pictures=out/pics", "-o", "r.txt", "A.WAD"});
  ASSERT_TRUE(png.command) << png.err;
  EXPECT_EQ(png.command->pictures, "out/pics");
  EXPECT_EQ(png.command->pictureFormat, pictures::PictureFormat::png);
  // --web is enough to allow a picture format, and it leaves pictures empty, so the two kinds of
  // output stay apart in the command.
  Parsed web = parse(Program::mapcensus, {"--web", "site", "--picture-format", "png", "-q", "A.WAD"});
  ASSERT_TRUE(web.command) << web.err;
  EXPECT_EQ(web.command->web, "site");
  EXPECT_EQ(web.command->pictures, "");
  EXPECT_EQ(web.command->pictureFormat, pictures::PictureFormat::png);
}

TEST(CommandLine, ArchivesAndTheirEntryLimit) {
  Parsed parsed = parse(Program::mapcensus, {"maps.PK3", "b.zip", "c.wad"});
  ASSERT_TRUE(parsed.command) << parsed.err;
  EXPECT_EQ(parsed.command->inputs.size(), 3u);
  // The default is also the largest limit taken, 2147483648 bytes. The 2 has to be 64 bits wide
  // before the shift, since the result doesn't fit a 32-bit int.
  EXPECT_EQ(parsed.command->entryLimit, uint64_t{2} << 30);
  // K, M and G are powers of 1024 in either case: 64k is 65536, and 2048M, 2g and 2147483648 are
  // three ways to write the upper bound.
  const std::pair<std::string, uint64_t> limits[] = {
      {"1", 1},           {"4096", 4096}, {"64k", 64 << 10}, {"1M", 1 << 20}, {"2048M", uint64_t{2} << 30},
      {"2g", uint64_t{2} << 30}, {"2147483648", uint64_t{2} << 30}};
  for (const auto& [text, bytes] : limits) {
    for (Program program : {Program::mapcensus, Program::mapscout, Program::lumpsift}) {
      Parsed limited = parse(program, {"--entry-limit", text, "maps.pk3"});
      ASSERT_TRUE(limited.command) << text << " " << limited.err;
      EXPECT_EQ(limited.command->entryLimit, bytes) << text;
    }
  }
}

// The line of a refused -j, under the program's own name.
std::string jobsRefusal(Program program, const std::string& value) {
  // The message has the long name --jobs although the tests type -j, and repeats the value as it
  // was typed. commandName gives the lower-case name, unlike the programName used for the help.
  return std::string(cli::commandName(program)) + ": --jobs \"" + value + "\": takes a number of workers from 1 to 256\n";
}

TEST(CommandLine, WorkersFromOneTo256) {
  for (Program program : {Program::mapcensus, Program::lumpsift}) {
    Parsed plain = parse(program, {"a.wad"});
    ASSERT_TRUE(plain.command) << plain.err;
    // 0 stands for no choice made. As "-j 0" is refused, a command with 0 workers can't come from
    // the option itself.
    EXPECT_EQ(plain.command->jobs, 0u) << "one per processor";
    // Takes in both ends of the range, a value joined to its letter, and a repeated option, where
    // the last one counts.
    const std::pair<std::vector<std::string>, size_t> given[] = {
        {{"-j", "1"}, 1}, {{"--jobs", "8"}, 8}, {{"-j", "256"}, 256}, {{"-j", "3", "-j", "5"}, 5}, {{"-j7"}, 7}};
    for (const auto& [args, jobs] : given) {
      std::vector<std::string> line = args;
      line.push_back("a.wad");
      Parsed parsed = parse(program, line);
      ASSERT_TRUE(parsed.command) << args[0] << " " << parsed.err;
      EXPECT_EQ(parsed.command->jobs, jobs) << args.back();
    }
    // 0 and 257 lie just outside the range. "-1" has to be read as the value of -j and not as
    // another option, and "4x" must not pass as 4.
    for (const char* value : {"0", "257", "1000", "-1", "x", "4x", ""}) {
      Parsed refused = parse(program, {"-j", value, "a.wad"});
      EXPECT_FALSE(refused.command) << value;
      EXPECT_EQ(refused.status, 2) << value;
      EXPECT_EQ(refused.err, jobsRefusal(program, value));
    }
  }
  // MAPSCOUT shows one WAD in order, with its pauses.
  EXPECT_EQ(parse(Program::mapscout, {"-j", "2", "a.wad"}).status, 2);
}

// The program's name is passed as text because the same wording serves all three programs; the
// rest of the line doesn't depend on which one refuses.
std::string entryLimitRefusal(const std::string& program, const std::string& value) {
  return program + ": --entry-limit \"" + value + "\": takes a size from 1 to 2G: bytes, or a number with K, M or G\n";
}

// err is the whole text expected, line end included, so a second message or a usage text after the
// first would fail the test.
struct RefusalCase {
  Program program;
  std::vector<std::string> args;
  std::string err;
};

// A refused value is shown under the option's long name, even if the short one was typed. Most are
// quoted as typed, but a valid class choice that clashes with the mode is shown in its standard
// order: "-m s -c mf" complains of "FM", and "-m s" alone of "FCM", the default that single mode
// can't take.
TEST(CommandLine, ABadCommandLineIsOneLineNamingTheOptionAndItsValues) {
  // Several values lie just past a rule. "07" is refused for a skill although its value would fit,
  // and "2049M" is one megabyte over the limit. "1MB" has a letter too many, and
  // 99999999999999999999 is more than 64 bits hold, so it must be refused and not wrap round to a
  // small number. The cases with "-" check that standard input is claimed once across files and
  // listings together.
  const RefusalCase cases[] = {
      {Program::mapcensus, {"-m", "x", "A.WAD"},
       "mapcensus: --mode \"x\": takes single, cooperative or deathmatch (or s, c, d, coop, dm)\n"},
      {Program::mapcensus, {"-c", "FX", "A.WAD"},
       "mapcensus: --classes \"FX\": takes F, C, M, FC, CM, FM or FCM (any case, any order)\n"},
      {Program::mapcensus, {"-c", "ff", "A.WAD"},
       "mapcensus: --classes \"ff\": takes F, C, M, FC, CM, FM or FCM (any case, any order)\n"},
      {Program::mapcensus, {"-m", "s", "A.WAD"},
       "mapcensus: --classes \"FCM\": takes only one class, F, C or M, in single mode\n"},
      {Program::mapcensus, {"-m", "s", "-c", "mf", "A.WAD"},
       "mapcensus: --classes \"FM\": takes only one class, F, C or M, in single mode\n"},
      {Program::mapcensus, {"--own", "fc", "A.WAD"}, "mapcensus: --own \"fc\": takes F, C or M\n"},
      {Program::mapcensus, {"-c", "m", "--own", "f", "A.WAD"},
       "mapcensus: --own \"f\": takes M only, the one class of --classes M\n"},
      {Program::mapcensus, {"-s", "8", "A.WAD"}, "mapcensus: --skill \"8\": takes a number from 1 to 7\n"},
      {Program::mapcensus, {"-s", "07", "A.WAD"}, "mapcensus: --skill \"07\": takes a number from 1 to 7\n"},
      {Program::mapcensus, {"-s", "", "A.WAD"}, "mapcensus: --skill \"\": takes a number from 1 to 7\n"},
      {Program::mapcensus, {"-f", "xml", "A.WAD"}, "mapcensus: --format \"xml\": takes text, json or csv\n"},
      {Program::mapcensus, {"-o", "out.wad", "A.WAD"},
       "mapcensus: --report \"out.wad\": takes a text file name, not empty and not ending in WAD, SYS, COM, EXE or BAT\n"},
      {Program::mapcensus, {"-", "A.WAD", "-"}, "mapcensus: FILE \"-\": takes standard input once only, as one FILE or one listing\n"},
      {Program::mapcensus, {"-", "-l", "-"},
       "mapcensus: --listing \"-\": takes standard input once only, as one FILE or one listing\n"},
      {Program::lumpsift, {"-l", "-", "-"}, "lumpsift: FILE \"-\": takes standard input once only, as one FILE or one listing\n"},
      {Program::mapcensus, {"-l", "list.exe"},
       "mapcensus: --listing \"list.exe\": takes a DIR /W listing's name, not empty and not ending in WAD, SYS, COM, "
       "EXE or BAT\n"},
      {Program::mapcensus, {"-q"}, "mapcensus: no FILE given (try --help)\n"},
      {Program::mapcensus, {"--pictures", "p", "--picture-format", "gif", "A.WAD"},
       "mapcensus: --picture-format \"gif\": takes svg or png\n"},
      {Program::mapcensus, {"--picture-format", "png", "A.WAD"},
       "mapcensus: --picture-format: only with --pictures DIR or --web DIR (try --help)\n"},
      {Program::mapcensus, {"--pictures", "", "A.WAD"}, "mapcensus: --pictures \"\": takes a folder's name, not empty\n"},
      {Program::mapcensus, {"-o", "r.txt", "--pictures", "r.txt", "A.WAD"},
       "mapcensus: --pictures \"r.txt\": takes a folder other than the report file\n"},
      {Program::mapscout, {"--pictures", "p", "A.WAD"},
       "mapscout: The following argument was not expected: --pictures (try --help)\n"},
      {Program::mapcensus, {"--web", "", "A.WAD"}, "mapcensus: --web \"\": takes a folder's name, not empty\n"},
      {Program::mapcensus, {"--web", "w", "--pictures", "p", "A.WAD"},
       "mapcensus: --web \"w\": takes a site without --pictures: it holds its own pictures\n"},
      {Program::mapcensus, {"-o", "r.txt", "--web", "r.txt", "A.WAD"},
       "mapcensus: --web \"r.txt\": takes a folder other than the report file\n"},
      {Program::lumpsift, {"--web", "w", "A.WAD"},
       "lumpsift: The following argument was not expected: --web (try --help)\n"},
      {Program::mapcensus, {"-m"}, "mapcensus: --mode: 1 required MODE missing (try --help)\n"},
      {Program::mapcensus, {"--frobnicate", "A.WAD"},
       "mapcensus: The following argument was not expected: --frobnicate (try --help)\n"},
      {Program::mapscout, {"-p", "warp", "A.WAD"}, "mapscout: --pace \"warp\": takes slow, medium or fast (or s, m, f)\n"},
      {Program::mapscout, {"A.WAD", "B.WAD"}, "mapscout: FILE \"B.WAD\": takes one WAD only, not a second one\n"},
      {Program::mapscout, {"--pause", "-"}, "mapscout: --pause: not with FILE - (standard input holds the WAD)\n"},
      {Program::mapscout, {"-o", "r.txt", "A.WAD"},
       "mapscout: The following argument was not expected: -o (try --help)\n"},
      {Program::mapcensus, {"--entry-limit", "0", "A.PK3"}, entryLimitRefusal("mapcensus", "0")},
      {Program::mapcensus, {"--entry-limit", "3G", "A.PK3"}, entryLimitRefusal("mapcensus", "3G")},
      {Program::mapcensus, {"--entry-limit", "2049M", "A.PK3"}, entryLimitRefusal("mapcensus", "2049M")},
      {Program::lumpsift, {"--entry-limit", "1MB", "A.PK3"}, entryLimitRefusal("lumpsift", "1MB")},
      {Program::mapscout, {"--entry-limit", "-1", "A.PK3"}, entryLimitRefusal("mapscout", "-1")},
      {Program::mapscout, {"--entry-limit", "99999999999999999999", "A.PK3"},
       entryLimitRefusal("mapscout", "99999999999999999999")},
      {Program::lumpsift, {"-m", "c", "A.WAD"},
       "lumpsift: The following argument was not expected: -m (try --help)\n"},
  };
  // Each case is checked in full: no command to run, status 2, the exact message, and nothing on
  // the output stream, where a caller would look for results.
  for (const RefusalCase& c : cases) {
    Parsed parsed = parse(c.program, c.args);
    EXPECT_FALSE(parsed.command) << c.args[0];
    EXPECT_EQ(parsed.status, 2) << c.args[0];
    EXPECT_EQ(parsed.err, c.err);
    EXPECT_EQ(parsed.out, "");
  }
}

TEST(CommandLine, HelpAndVersion) {
  for (Program program : {Program::mapcensus, Program::mapscout, Program::lumpsift}) {
    // programName gives the upper-case name that the help and version texts use; the refusals
    // above begin with the lower-case one.
    std::string name(cli::programName(program));
    for (const char* flag : {"-h", "--help"}) {
      Parsed help = parse(program, {flag});
      // Help is a success without a command, so a caller can't take status 0 alone to mean that
      // there is something to run.
      EXPECT_EQ(help.status, 0);
      EXPECT_FALSE(help.command);
      EXPECT_TRUE(help.out.starts_with(name == "LUMPSIFT" ? "LUMPSIFT for Hexen" : "Hexen version of " + name))
          << help.out;
      // Every option, an example, and what the program does without arguments.
      for (const char* word : {"--version", "Examples:", "Started with no arguments", "SAME", "QUIT"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << name << " " << word;
      }
    }
    // --version ends the matter even with a file named after it: the file is neither opened as
    // input nor complained of, and the output is the one line below.
    Parsed version = parse(program, {"--version", "ignored.wad"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, name + " " + WADTOOLS_VERSION + "\n");
  }
  Parsed help = parse(Program::mapcensus, {"--help"});
  // These options are looked for in the help of MAPCENSUS alone, since the other programs refuse
  // some of them, such as --pictures for MAPSCOUT and -m for LUMPSIFT.
  for (const char* option : {"--listing", "--mode", "--classes", "--own", "--skill", "--report", "--format", "--quiet",
                             "--entry-limit", "--pictures", "--picture-format", "--jobs"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // --pace is looked for in the help of MAPSCOUT, the program whose pace options are tested above.
  EXPECT_NE(parse(Program::mapscout, {"--help"}).out.find("--pace"), std::string::npos);
}

}  // namespace
