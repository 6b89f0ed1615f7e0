#include "export/export_handlers.h"
#include "wadtools/dialogue.h"
#include "wadtools/pass_flow.h"
#include "wadtools/program_main.h"

int main(int argc, char** argv) {
  const wadtools::ProgramInfo info{
      "LUMPSIFT",
      "LUMPSIFT for Hexen: copies the MAPINFO lumps of one WAD, or of every WAD\n"
      "named in a saved DIR /W listing, into a text file, each under its WAD's name.",
      "the text file, then a WAD or a saved DIR /W listing. SAME at the text-file or\n"
      "WAD question stands for the name of the last pass; QUIT ends the program at\n"
      "most questions."};
  return wadtools::programMain(argc, argv, info, [](wadtools::Dialogue& dialogue) {
    wadtools::ReportWriter writer;
    wadtools::PassProgram program;
    program.banner = "LUMPSIFT for Hexen";
    program.beforeFirstWad = [](wadtools::Dialogue& d, bool) { d.say(""); };
    program.handlers = [&dialogue, &writer](const std::string& textFile) {
      return exporter::exportHandlers(dialogue, writer, textFile);
    };
    program.releaseTextFile = [&writer] { writer.release(); };
    wadtools::runPasses(dialogue, program);
  });
}
