/*
 * Starts LUMPSIFT, on the command line when there is any argument and as a console dialogue
 * otherwise. The handlers and the release of the text file share one writer, held by reference, so
 * it is declared before the program that uses it.
 */
#include "cli/sift_command.h"
#include "cli/command_line_main.h"
#include "export/export_handlers.h"
#include "console/dialogue.h"
#include "console/pass_flow.h"
#include "console/program_main.h"

int main(int argc, char** argv) {
  if (argc > 1) return cli::commandLineMain(cli::Program::lumpsift, argc, argv, cli::runSiftCommand);
  return console::programMain("LUMPSIFT", [](console::Dialogue& dialogue) -> int {
    platform::ReportWriter writer;
    console::PassProgram program;
    program.banner = "LUMPSIFT for Hexen";
    program.beforeFirstWad = [](console::Dialogue& d, bool) { d.say(""); };
    program.handlers = [&dialogue, &writer](const std::string& textFile) {
      return exporter::exportHandlers(dialogue, writer, textFile);
    };
    program.releaseTextFile = [&writer] { writer.release(); };
    console::runPasses(dialogue, program);
  });
}
