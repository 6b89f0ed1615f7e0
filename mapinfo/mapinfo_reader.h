#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "mapinfo/map_titles.h"

namespace mapinfo {

// Where a MAPINFO text is damaged: an upper-case reason and the line, 1-based,
// of the text the fault lies in.
struct MapInfoDamage {
  std::string reason;
  int line = 0;
};

// The text an `include NAME` names, or nothing when there is none.
using IncludeLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Includes nest at most this deep, and one text reads at most this many.
inline constexpr int kIncludeDepth = 8;
inline constexpr int kIncludeCount = 256;

// Reads the maps' titles and clusters of one MAPINFO or ZMAPINFO text into
// `titles`, over what they held. A text holding a `{` is read in the braced
// form, any other in the line form. At damage, what was read before it stays
// in `titles` and the damage is returned.
std::optional<MapInfoDamage> readMapInfo(std::string_view text, const IncludeLookup& include, MapTitles& titles);

}  // namespace mapinfo
