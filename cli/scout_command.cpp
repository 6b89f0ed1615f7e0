#include "cli/scout_command.h"

#include <unistd.h>

#include "cli/input_batch.h"
#include "cli/input_sources.h"
#include "viewer/viewer_flow.h"
#include "console/program_main.h"

namespace cli {

int runScoutCommand(const CommandLine& command, console::Dialogue& dialogue, std::ostream& err) {
  // No status line: the console is the viewer's.
  InputBatch batch(commandName(Program::mapscout), err, false, {}, command.entryLimit, command.archiveLimit);
  // With no terminal to answer from, the pauses pass through, unless asked
  // for; standard input holding the WAD leaves nothing to answer them.
  const bool fromStandardInput = command.inputs.size() == 1 && command.inputs[0].name == kStandardInputName;
  const bool answerable = command.pause || ::isatty(STDIN_FILENO) == 1;
  const viewer::Pauses pauses =
      answerable && !fromStandardInput ? viewer::Pauses::wait : viewer::Pauses::passThrough;
  Examination examination;
  // The viewer shows WADs; an archive's MAPINFO texts, outside any WAD, are passed over.
  examination.wad = [&](const wad::WadChoice& choice) {
    console::WadOutcome outcome =
        viewer::ViewerFlow::viewWad(dialogue, choice, command.options, command.pace, pauses);
    // The screen so far comes before a message on standard error.
    dialogue.flush();
    return outcome;
  };
  return batch.run(command.inputs, examination) ? 0 : 1;
}

// The console writes to the terminal itself; only standard error is named here.
int runScoutProgram(const CommandLine& command, std::ostream&, std::ostream& err, bool) {
  return console::programMain(commandName(Program::mapscout), [&command, &err](console::Dialogue& dialogue) {
    return runScoutCommand(command, dialogue, err);
  });
}

}  // namespace cli
