/*
 * Runs the viewer as repeated passes: ask for a WAD, the options and the pace, then walk the WAD
 * and ask whether to view another. Each walk gets its own reader, context and censuses, while the
 * remembered names last across passes. The loop has no normal exit; ending the program is an
 * exception that passes through it.
 */
#include "viewer/viewer_flow.h"

#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "lookahead/lumps_ahead.h"
#include "parallel/ordered_work.h"
#include "viewer/viewer_handlers.h"
#include "viewer/viewer_prompts.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "console/shared_prompts.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace viewer::ViewerFlow {

using console::Dialogue;

console::WadOutcome viewWad(Dialogue& dialogue, const wad::WadChoice& choice,
                             const census::ExaminationOptions& options, ViewPace pace, Pauses pauses) {
  // The handlers refer to these locals and to the `pace` and `options` parameters, so all of them
  // must outlive walkWad. Since `handlers` is declared after `ahead`, it is also destroyed before
  // it.
  wad::WadReader reader;
  wad::WadContext context;
  census::ThingCensus things;
  census::LineCensus lines;
  dialogue.clearScreen();
  // The maps' lumps are counted on workers ahead of the walk, which still
  // shows everything itself, in its order, with its pauses.
  lookahead::LumpsAhead ahead(parallel::processorCount(), options);
  wad::LumpHandlers handlers = viewerHandlers(dialogue, pace, options, things, lines, pauses, ahead.counts());
  // The answer after the contains line is not examined: "QUIT" there goes on.
  auto containsPause = [&dialogue, pauses] {
    if (pauses == Pauses::wait) dialogue.ask("<enter>");
  };
  return console::walkWad(dialogue, reader, context, choice, handlers, containsPause);
}

void run(Dialogue& dialogue) {
  console::PassNames names;
  for (;;) {
    platform::forgetFolders();
    dialogue.clearScreen();
    wad::WadChoice choice = askViewerWadName(dialogue, names);
    dialogue.say("");
    census::ExaminationOptions options = census::ExaminationOptions::ask(dialogue, census::OptionsStyle::viewer);
    dialogue.say("");
    const ViewPace pace = askViewPace(dialogue);
    console::WadOutcome outcome = viewWad(dialogue, choice, options, pace);
    // A missing WAD goes straight to a new pass, without the question about another file.
    if (outcome.result == console::ExamResult::missing) {
      console::takeMissingPath(dialogue, choice, outcome);
      continue;
    }
    if (!console::askAnotherFile(dialogue, names, "DO YOU WISH TO VIEW ANOTHER FILE? (Y/N)")) {
      throw platform::ProgramEnd{};
    }
  }
}

}  // namespace viewer::ViewerFlow
