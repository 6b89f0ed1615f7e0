#pragma once

#include "census/census_handlers.h"
#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "viewer/viewer_prompts.h"
#include "console/dialogue.h"
#include "wad/lump_handlers.h"

namespace viewer {

// MAPSCOUT's slots for the walk of one WAD. Everything is held by reference
// and owned by the caller. Lumps counted `ahead` are taken where the walk
// would have read them.
wad::LumpHandlers viewerHandlers(console::Dialogue& dialogue, const ViewPace& pace,
                                      const census::ExaminationOptions& options, census::ThingCensus& things,
                                      census::LineCensus& lines, Pauses pauses = Pauses::wait,
                                      census::CountsAhead ahead = {});

}  // namespace viewer
