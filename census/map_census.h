#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "wad/map_marker.h"

namespace census {

// The plain values of one things section and of the LINEDEFS, SECTORS and
// REJECT lumps that follow it up to the next things section or marker. A
// lump that is absent leaves its value empty; a repeated one keeps the first.
struct MapCensus {
  wad::MapMarker marker;
  // 1 for the WAD's first things section, 2 for the next, …
  int section = 1;
  // Every group's counts as tallied, before the section empties them.
  ThingCensus things;
  // Exits, ends, crushers, teleporters and locked keys; `movers` is not used.
  std::optional<LineCensus> lines;
  std::optional<uint32_t> movers;
  std::optional<uint32_t> rejectSize;
};

// One WAD's census: its things sections in directory order, the options they
// were counted for, whether the WAD holds a MAPINFO lump, and its maps in
// another format.
struct WadCensus {
  std::string path;         // as named on the command line or composed from a listing
  std::string displayName;  // as the report shows it
  ExaminationOptions options;
  std::vector<MapCensus> maps;
  bool hasMapinfo = false;
  // The markers of the maps not in Hexen format, which are not counted.
  std::vector<std::string> notHexenMaps;
};

// "E1M1", "MAP07", both joined by a blank, or "" when no marker was met:
// the map lines of the console block.
std::string mapLabel(const wad::MapMarker& marker);

}  // namespace census
