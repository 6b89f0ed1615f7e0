#pragma once

#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "wadtools/dialogue.h"
#include "wadtools/wad_reader.h"

namespace mapscout {

// How the user walks a WAD: slow lists every entry and waits after each one;
// medium lists the entries and waits after each section; fast lists nothing.
enum class ViewPace { slow, medium, fast };

// "<enter>": any answer goes on, "QUIT" ends the program.
void viewerPause(wadtools::Dialogue& dialogue);

// The pace question; "QUIT" ends the program.
ViewPace askViewPace(wadtools::Dialogue& dialogue);

// MAPSCOUT's slots for the walk of one WAD. Everything is held by reference
// and owned by the caller.
wadtools::LumpHandlers viewerHandlers(wadtools::Dialogue& dialogue, const ViewPace& pace,
                                      const census::ExaminationOptions& options, census::ThingCensus& things,
                                      census::LineCensus& lines);

// The viewer program: one WAD per pass, until the user stops.
struct ViewerFlow {
  // Runs passes until the program ends (wadtools::ProgramEnd is thrown).
  [[noreturn]] static void run(wadtools::Dialogue& dialogue);
};

}  // namespace mapscout
