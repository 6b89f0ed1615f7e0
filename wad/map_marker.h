#pragma once

#include <string>

#include "wad/lump_name.h"

namespace wad {

// The map a WAD's later lumps belong to, from the last marker entry.
struct MapMarker {
  int episode = 0;    // the 2 of E2M3
  int mission = 0;    // the 3 of E2M3
  int mapNumber = 0;  // the 7 of MAP07
  // The entry right before the map's lumps, as the walk found it, whatever
  // its name: up to its first NUL, made safe to show. "" before the first.
  std::string name = {};

  // "MAP07" sets the map number, "E2M3" the episode and mission.
  void decode(const LumpName& name);
};

}  // namespace wad
