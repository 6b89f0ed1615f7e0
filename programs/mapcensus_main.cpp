#include "census/census_handlers.h"
#include "wadtools/dialogue.h"
#include "wadtools/pass_flow.h"
#include "wadtools/program_main.h"

int main(int argc, char** argv) {
  const wadtools::ProgramInfo info{
      "MAPCENSUS",
      "Hexen version of MAPCENSUS: counts, for every map of a WAD or of every WAD\n"
      "named in a saved DIR /W listing, what a player of the chosen mode, classes and\n"
      "skills meets, shows the things census and appends the whole census to a text\n"
      "file.",
      "the text file, then a WAD or a saved DIR /W listing, then the player mode,\n"
      "classes and skill levels. SAME at the text-file or WAD question stands for the\n"
      "name of the last pass; QUIT ends the program at most questions."};
  return wadtools::programMain(argc, argv, info, [](wadtools::Dialogue& dialogue) {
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
