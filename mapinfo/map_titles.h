#pragma once

#include <map>
#include <optional>
#include <string>

namespace mapinfo {

// What a MAPINFO says of one map.
struct MapTitle {
  std::string title;
  std::optional<int> cluster;

  bool operator==(const MapTitle&) const = default;
};

// The maps a WAD's MAPINFO texts name, keyed by the marker's name in upper
// case ("MAP07"). A later definition of a map replaces the earlier one.
using MapTitles = std::map<std::string, MapTitle>;

}  // namespace mapinfo
