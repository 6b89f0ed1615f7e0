#include "census/census_handlers.h"
#include "cli/census_command.h"
#include "cli/command_line_main.h"
#include "console/dialogue.h"
#include "console/pass_flow.h"
#include "console/program_main.h"
#include "lookahead/lumps_ahead.h"
#include "parallel/ordered_work.h"

int main(int argc, char** argv) {
  if (argc > 1) return cli::commandLineMain(cli::Program::mapcensus, argc, argv, cli::runCensusCommand);
  return console::programMain("MAPCENSUS", [](console::Dialogue& dialogue) -> int {
    platform::ReportWriter writer;
    census::ExaminationOptions options;
    census::ThingCensus things;
    census::LineCensus lines;
    console::PassProgram program;
    program.banner = "Hexen version of MAPCENSUS";
    // A typed WAD and the first WAD of a listing get the options; a listing
    // keeps them for all its WADs.
    program.beforeFirstWad = [&options](console::Dialogue& d, bool typed) {
      if (typed) d.say("");
      options = census::ExaminationOptions::ask(d, census::OptionsStyle::census);
      d.say("");
    };
    // The maps' lumps are counted on workers ahead of the walk, which still
    // shows and writes everything itself, in its own order.
    lookahead::LumpsAhead ahead(parallel::processorCount(), options);
    program.handlers = [&](const std::string& textFile) {
      return census::censusHandlers(dialogue, writer, textFile, options, things, lines, nullptr, ahead.counts());
    };
    program.afterWad = [&ahead] { ahead.finishWad(); };
    program.releaseTextFile = [&writer] { writer.release(); };
    console::runPasses(dialogue, program);
  });
}
