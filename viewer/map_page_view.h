#pragma once

#include <string>
#include <vector>

#include "census/census_handlers.h"
#include "census/examination_options.h"
#include "census/thing_census.h"
#include "viewer/viewer_prompts.h"
#include "console/dialogue.h"
#include "wad/wad_reader.h"

// The things of one map on the screen: a page per chosen skill group.
namespace viewer::MapPageView {

// Counts the THINGS lump in `context.entry` (or takes its census counted
// `ahead`), shows one page per chosen group on a cleared screen with a
// pause between pages, and leaves every group of `census` empty. "QUIT" at
// a pause ends the program.
void show(console::Dialogue& dialogue, wad::WadReader& reader, const wad::WadContext& context,
          const census::ExaminationOptions& options, census::ThingCensus& census, Pauses pauses = Pauses::wait,
          const census::CountsAhead& ahead = {});

// The same pages for things already counted into `census` (from a TEXTMAP),
// each with `warnings` at its top, since the cleared screen wipes what came before.
void showPages(console::Dialogue& dialogue, const wad::WadContext& context,
               const census::ExaminationOptions& options, census::ThingCensus& census,
               const std::vector<std::string>& warnings, Pauses pauses = Pauses::wait);

}  // namespace viewer::MapPageView
