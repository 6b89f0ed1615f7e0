#include "viewer/viewer_flow.h"

#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "viewer/viewer_handlers.h"
#include "viewer/viewer_prompts.h"
#include "wadtools/dos_path.h"
#include "wadtools/dos_path.h"
#include "wadtools/errors.h"
#include "wadtools/shared_prompts.h"
#include "wadtools/wad_examination.h"
#include "wadtools/wad_reader.h"

namespace viewer::ViewerFlow {

using wadtools::Dialogue;

wadtools::WadOutcome viewWad(Dialogue& dialogue, const wadtools::WadChoice& choice,
                             const census::ExaminationOptions& options, ViewPace pace, Pauses pauses) {
  wadtools::WadReader reader;
  wadtools::WadContext context;
  census::ThingCensus things;
  census::LineCensus lines;
  dialogue.clearScreen();
  wadtools::LumpHandlers handlers = viewerHandlers(dialogue, pace, options, things, lines, pauses);
  // The answer after the contains line is not examined: "QUIT" there goes on.
  auto containsPause = [&dialogue, pauses] {
    if (pauses == Pauses::wait) dialogue.ask("<enter>");
  };
  return wadtools::walkWad(dialogue, reader, context, choice, handlers, containsPause);
}

void run(Dialogue& dialogue) {
  wadtools::PassNames names;
  for (;;) {
    wadtools::forgetFolders();
    dialogue.clearScreen();
    wadtools::WadChoice choice = askViewerWadName(dialogue, names);
    dialogue.say("");
    census::ExaminationOptions options = census::ExaminationOptions::ask(dialogue, census::OptionsStyle::viewer);
    dialogue.say("");
    const ViewPace pace = askViewPace(dialogue);
    wadtools::WadOutcome outcome = viewWad(dialogue, choice, options, pace);
    if (outcome.result == wadtools::ExamResult::missing) {
      wadtools::takeMissingPath(dialogue, choice, outcome);
      continue;
    }
    if (!wadtools::askAnotherFile(dialogue, names, "DO YOU WISH TO VIEW ANOTHER FILE? (Y/N)")) {
      throw wadtools::ProgramEnd{};
    }
  }
}

}  // namespace viewer::ViewerFlow
