#pragma once

#include "census/examination_options.h"
#include "viewer/viewer_prompts.h"
#include "console/dialogue.h"
#include "wad/wad_choice.h"
#include "console/wad_examination.h"

// The viewer program: one WAD per pass, until the user stops.
namespace viewer::ViewerFlow {

// Runs passes until the program ends (platform::ProgramEnd is thrown).
[[noreturn]] void run(console::Dialogue& dialogue);

// One WAD on a cleared screen at the options and pace chosen: the contains
// line and its pause, then the walk with every pause of the pace. A WAD that
// cannot be walked is left to the caller. Pauses that pass through show no prompt.
console::WadOutcome viewWad(console::Dialogue& dialogue, const wad::WadChoice& choice,
                             const census::ExaminationOptions& options, ViewPace pace, Pauses pauses = Pauses::wait);

}  // namespace viewer::ViewerFlow
