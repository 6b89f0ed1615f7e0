/*
 * Runs the command-line form when any argument is given, and otherwise starts the viewer on a
 * console dialogue.
 */
#include "cli/scout_command.h"
#include "cli/command_line_main.h"
#include "viewer/viewer_flow.h"
#include "console/dialogue.h"
#include "console/program_main.h"

int main(int argc, char** argv) {
  if (argc > 1) return cli::commandLineMain(cli::Program::mapscout, argc, argv, cli::runScoutProgram);
  return console::programMain("MAPSCOUT", [](console::Dialogue& dialogue) -> int {
    viewer::ViewerFlow::run(dialogue);
  });
}
