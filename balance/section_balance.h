#pragma once

#include <optional>
#include <string>
#include <vector>

#include "balance/level_balance.h"
#include "census/map_census.h"
#include "mapinfo/map_titles.h"

namespace balance {

// A map of a total: its WAD's name and its marker.
struct MapReference {
  std::string wad;
  std::string marker;
};

// What the balance adds to a things section: its marker's name, what
// MAPINFO says of that map, and the figures of each chosen level.
struct SectionBalance {
  std::string marker;  // the marker entry's name as the census gives it, "" before any marker
  std::optional<mapinfo::MapTitle> title;
  std::vector<LevelFigures> levels;
};

// The sums of a hub (the maps of one cluster) or of a whole FILE.
struct BalanceTotal {
  std::optional<int> cluster;  // none for the FILE's total
  std::vector<MapReference> maps;
  std::vector<LevelFigures> levels;
};

// The figures of every chosen level of one section.
std::vector<LevelFigures> sectionLevels(const census::MapCensus& map, const census::ExaminationOptions& options);

}  // namespace balance
