#pragma once

#include "census/examination_options.h"
#include "census/thing_census.h"
#include "wadtools/dialogue.h"
#include "wadtools/wad_reader.h"

// The things of one map on the screen: a page per chosen skill group.
namespace viewer::MapPageView {

// Counts the THINGS lump in `context.entry`, shows one page per chosen
// group on a cleared screen with a pause between pages, and leaves every
// group of `census` empty. "QUIT" at a pause ends the program.
void show(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::WadContext& context,
          const census::ExaminationOptions& options, census::ThingCensus& census);

}  // namespace viewer::MapPageView
