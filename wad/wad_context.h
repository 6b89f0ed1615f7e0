#pragma once

#include <cstdint>
#include <string>

#include "wad/directory_entry.h"
#include "wad/map_marker.h"

namespace wad {

// The state of the WAD being examined, shared by the walk and the handlers.
struct WadContext {
  std::string displayName;
  WadHeader header;
  DirectoryEntry entry;
  MapMarker marker;
  // The entry being dispatched is the marker of a map the walk found.
  bool atMarker = false;
  // No map's things are written yet: the first map of a WAD gets extra line ends.
  bool firstMap = true;
  uint64_t length = 0;
  // Set by the walk for the marker of a map that is not in Hexen format…
  bool notHexenMarker = false;
  // …and for each of that map's lumps, whose census is not taken.
  bool inNotHexenMap = false;

  void resetPerWad() {
    header = WadHeader{};
    marker = MapMarker{};
    firstMap = true;
    atMarker = false;
    notHexenMarker = false;
    inNotHexenMap = false;
  }
};

}  // namespace wad
