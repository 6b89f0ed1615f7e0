#include "viewer/viewer_prompts.h"

#include <string>

#include "wadtools/answer_parsing.h"
#include "wadtools/errors.h"
#include "wadtools/name_cut.h"
#include "wadtools/shared_prompts.h"

namespace viewer {

using wadtools::Dialogue;

void viewerPause(Dialogue& dialogue, Pauses pauses) {
  if (pauses == Pauses::passThrough) return;
  if (wadtools::isAnswer(dialogue.ask("<enter>"), "QUIT")) throw wadtools::ProgramEnd{};
}

ViewPace askViewPace(Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask("DO YOU WISH TO USE (S)LOW, (M)EDIUM OR (F)AST VIEW (S/M/F)");
    if (wadtools::isAnswer(answer, "M")) return ViewPace::medium;
    if (wadtools::isAnswer(answer, "S")) return ViewPace::slow;
    if (wadtools::isAnswer(answer, "F")) return ViewPace::fast;
    if (wadtools::isAnswer(answer, "QUIT")) throw wadtools::ProgramEnd{};
    dialogue.beep(wadtools::kRefusalTone);
  }
}

wadtools::WadChoice askViewerWadName(Dialogue& dialogue, wadtools::PassNames& names) {
  for (;;) {
    dialogue.say("Hexen version of MAPSCOUT");
    dialogue.say("");
    dialogue.say(wadtools::cutName(names.currentWad));
    dialogue.say("");
    if (auto choice =
            wadtools::takeWadAnswer(dialogue, names, dialogue.askFileName("WAD File to be examined (.WAD): "))) {
      return *choice;
    }
  }
}

}  // namespace viewer
