#pragma once

#include "console/dialogue.h"
#include "console/pass_names.h"
#include "wad/wad_choice.h"

namespace viewer {

// How the user walks a WAD: slow lists every entry and waits after each one;
// medium lists the entries and waits after each section; fast lists nothing.
enum class ViewPace { slow, medium, fast };

// Whether the pauses wait for an answer, or pass through without a prompt,
// as a pager passes text through when it has no terminal to answer from.
enum class Pauses { wait, passThrough };

// "<enter>": any answer goes on, "QUIT" ends the program.
void viewerPause(console::Dialogue& dialogue, Pauses pauses = Pauses::wait);

// The pace question; "QUIT" ends the program.
ViewPace askViewPace(console::Dialogue& dialogue);

// MAPSCOUT's WAD question, with its own banner block.
wad::WadChoice askViewerWadName(console::Dialogue& dialogue, console::PassNames& names);

}  // namespace viewer
