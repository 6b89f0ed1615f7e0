#include "cli/sift_command.h"
#include "cli/command_line_main.h"
#include "export/export_handlers.h"
#include "wadtools/dialogue.h"
#include "wadtools/pass_flow.h"
#include "wadtools/program_main.h"

int main(int argc, char** argv) {
  if (argc > 1) return cli::commandLineMain(cli::Program::lumpsift, argc, argv, cli::runSiftCommand);
  return wadtools::programMain("LUMPSIFT", [](wadtools::Dialogue& dialogue) -> int {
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
