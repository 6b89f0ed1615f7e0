#include "cli/scout_command.h"

#include "viewer/viewer_flow.h"
#include "wadtools/console.h"
#include "wadtools/name_checks.h"
#include "wadtools/name_cut.h"
#include "wadtools/program_main.h"

namespace cli {

int runScoutCommand(const CommandLine& command, wadtools::Dialogue& dialogue, std::ostream& err) {
  const std::string& name = command.inputs.front().name;
  wadtools::WadChoice choice{name, wadtools::wadBaseName(name), {}, false};
  wadtools::WadOutcome outcome = viewer::ViewerFlow::viewWad(dialogue, choice, command.options, command.pace);
  if (outcome.result == wadtools::ExamResult::walked) return 0;
  dialogue.flush();
  err << programName(Program::mapscout) << ": " << wadtools::screenSafe(wadtools::cutName(name)) << ": " << wadtools::faultText(outcome) << "\n";
  return 1;
}

// The console writes to the terminal itself; only standard error is named here.
int runScoutProgram(const CommandLine& command, std::ostream&, std::ostream& err, bool) {
  return wadtools::programMain(programName(Program::mapscout), [&command, &err](wadtools::Dialogue& dialogue) {
    return runScoutCommand(command, dialogue, err);
  });
}

}  // namespace cli
