/*
 * Asks the viewer's questions and holds its pauses. The pace and WAD questions repeat until an
 * answer is accepted, and "QUIT" at a pause or at the pace question leaves by throwing ProgramEnd,
 * so callers need no result to check.
 */
#include "viewer/viewer_prompts.h"

#include <string>

#include "text/answer_parsing.h"
#include "platform/errors.h"
#include "text/name_cut.h"
#include "console/shared_prompts.h"

namespace viewer {

using console::Dialogue;

void viewerPause(Dialogue& dialogue, Pauses pauses) {
  // Returns before asking, so neither a prompt nor a "QUIT" check happens.
  if (pauses == Pauses::passThrough) return;
  if (text::isAnswer(dialogue.ask("<enter>"), "QUIT")) throw platform::ProgramEnd{};
}

ViewPace askViewPace(Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask("DO YOU WISH TO USE (S)LOW, (M)EDIUM OR (F)AST VIEW (S/M/F)");
    if (text::isAnswer(answer, "M")) return ViewPace::medium;
    if (text::isAnswer(answer, "S")) return ViewPace::slow;
    if (text::isAnswer(answer, "F")) return ViewPace::fast;
    if (text::isAnswer(answer, "QUIT")) throw platform::ProgramEnd{};
    // Any other answer, an empty one included, sounds the tone and brings the question back.
    dialogue.beep(console::kRefusalTone);
  }
}

wad::WadChoice askViewerWadName(Dialogue& dialogue, console::PassNames& names) {
  for (;;) {
    dialogue.say("Hexen version of MAPSCOUT");
    dialogue.say("");
    dialogue.say(text::cutName(names.currentWad));
    dialogue.say("");
    if (auto choice =
            console::takeWadAnswer(dialogue, names, dialogue.askFileName("WAD File to be examined (.WAD): "))) {
      return *choice;
    }
  }
}

}  // namespace viewer
