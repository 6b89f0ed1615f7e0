#pragma once

#include <functional>
#include <string>

#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "pictures/map_geometry.h"
#include "wad/lump_handlers.h"
#include "wad/lump_name.h"
#include "wad/wad_reader.h"

namespace pictures {

// One map as the walk met it: its geometry, and the census of its things and
// lines taken by the census's own code from the same lumps.
struct CollectedMap {
  std::string wadName;  // the WAD's display name
  std::string name;     // the marker as the walk found it; empty before the first one
  MapGeometry geometry;
  census::ThingCensus things;
  census::LineCensus lines;
  bool hasLumps = false;
};

// Gathers the maps of the WADs a walk goes through and hands every map that
// has map lumps to `onMap`, notes made, in the directory's order. A map is
// the lumps after a marker, or a UDMF map's TEXTMAP; a second THINGS lump
// or a TEXTMAP after map lumps under one marker begins another map, as it
// begins another census. A map not in Hexen format gives nothing, as the
// census counts nothing of it.
class MapCollector {
 public:
  MapCollector(const census::ExaminationOptions& options, std::function<void(CollectedMap&)> onMap);
  MapCollector(const MapCollector&) = delete;
  MapCollector& operator=(const MapCollector&) = delete;

  // The walk's slots that collect; they refer to this collector, which must
  // outlive them. They may be chained with another program's slots.
  wad::LumpHandlers handlers();
  // The end of a WAD's walk: its last map is handed on.
  void finishWad();

 private:
  void startMap(const wad::WadContext& context, std::string name);
  void finishMap();
  void read(wad::WadReader& reader, const wad::WadContext& context,
            void (*into)(MapGeometry&, std::span<const uint8_t>));
  void readTextmap(wad::WadReader& reader, const wad::WadContext& context);

  census::ExaminationOptions options_;
  std::function<void(CollectedMap&)> onMap_;
  CollectedMap map_;
};

// Walks the WAD open in `reader` (its header in `context`) with a collector's
// slots alone.
void collectMaps(wad::WadReader& reader, wad::WadContext& context, const census::ExaminationOptions& options,
                 const std::function<void(CollectedMap&)>& onMap);

}  // namespace pictures
