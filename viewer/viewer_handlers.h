#pragma once

#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "viewer/viewer_prompts.h"
#include "console/dialogue.h"
#include "wad/lump_handlers.h"

namespace viewer {

// MAPSCOUT's slots for the walk of one WAD. Everything is held by reference
// and owned by the caller.
wad::LumpHandlers viewerHandlers(console::Dialogue& dialogue, const ViewPace& pace,
                                      const census::ExaminationOptions& options, census::ThingCensus& things,
                                      census::LineCensus& lines, Pauses pauses = Pauses::wait);

}  // namespace viewer
