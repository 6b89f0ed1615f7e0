#include "census/census_handlers.h"
#include "cli/census_command.h"
#include "cli/command_line_main.h"
#include "wadtools/dialogue.h"
#include "wadtools/pass_flow.h"
#include "wadtools/program_main.h"

int main(int argc, char** argv) {
  if (argc > 1) return cli::commandLineMain(cli::Program::mapcensus, argc, argv, cli::runCensusCommand);
  return wadtools::programMain("MAPCENSUS", [](wadtools::Dialogue& dialogue) -> int {
    wadtools::ReportWriter writer;
    census::ExaminationOptions options;
    census::ThingCensus things;
    census::LineCensus lines;
    wadtools::PassProgram program;
    program.banner = "Hexen version of MAPCENSUS";
    // A typed WAD and the first WAD of a listing get the options; a listing
    // keeps them for all its WADs.
    program.beforeFirstWad = [&options](wadtools::Dialogue& d, bool typed) {
      if (typed) d.say("");
      options = census::ExaminationOptions::ask(d, census::OptionsStyle::census);
      d.say("");
    };
    program.handlers = [&](const std::string& textFile) {
      return census::censusHandlers(dialogue, writer, textFile, options, things, lines);
    };
    program.releaseTextFile = [&writer] { writer.release(); };
    wadtools::runPasses(dialogue, program);
  });
}
