#pragma once

#include "wadtools/dialogue.h"
#include "wadtools/pass_names.h"
#include "wadtools/wad_choice.h"

namespace viewer {

// How the user walks a WAD: slow lists every entry and waits after each one;
// medium lists the entries and waits after each section; fast lists nothing.
enum class ViewPace { slow, medium, fast };

// Whether the pauses wait for an answer, or pass through without a prompt,
// as a pager passes text through when it has no terminal to answer from.
enum class Pauses { wait, passThrough };

// "<enter>": any answer goes on, "QUIT" ends the program.
void viewerPause(wadtools::Dialogue& dialogue, Pauses pauses = Pauses::wait);

// The pace question; "QUIT" ends the program.
ViewPace askViewPace(wadtools::Dialogue& dialogue);

// MAPSCOUT's WAD question, with its own banner block.
wadtools::WadChoice askViewerWadName(wadtools::Dialogue& dialogue, wadtools::PassNames& names);

}  // namespace viewer
