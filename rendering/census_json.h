#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "census/map_census.h"

namespace rendering {

// One things section as a JSON object: every value of its part of the text
// report, full width, and `types`, the counts per catalogue abbreviation.
// Field names are documented in docs/command-line.md.
nlohmann::ordered_json mapCensusJson(const census::WadCensus& wad, const census::MapCensus& map);

// The WAD as JSON Lines: one object per things section, each on a line of its
// own ended by "\n". Bytes of a name that are not UTF-8 become U+FFFD.
std::string censusJsonLines(const census::WadCensus& wad);

}  // namespace rendering
