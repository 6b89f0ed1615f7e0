#pragma once

#include <functional>
#include <string>

#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "pictures/map_geometry.h"
#include "wadtools/wad_reader.h"

namespace pictures {

// One map as the walk met it: its geometry, and the census of its things and
// lines taken by the census's own code from the same lumps.
struct CollectedMap {
  std::string name;  // the marker's lump name; empty before the first marker
  MapGeometry geometry;
  census::ThingCensus things;
  census::LineCensus lines;
  bool hasLumps = false;
};

// Walks the WAD open in `reader` (its header in `context`) and hands every
// map that has map lumps to `onMap`, notes made, in the directory's order. A
// map is the lumps after a marker; a second THINGS lump under one marker
// begins another map, as it begins another census. A map not in Hexen
// format gives nothing, as the census counts nothing of it.
void collectMaps(wadtools::WadReader& reader, wadtools::WadContext& context, const census::ExaminationOptions& options,
                 const std::function<void(CollectedMap&)>& onMap);

}  // namespace pictures
