#pragma once

#include <string>
#include <string_view>

#include "census/map_census.h"

namespace rendering {

// The census as CSV: one row per things section and chosen skill group, the
// columns documented in docs/command-line.md. Rows end in LF; a field that
// holds a comma, a double quote, CR or LF is quoted as RFC 4180 says.

// The header row, ended.
std::string censusCsvHeader();
// Every row of the WAD, each ended.
std::string censusCsvRows(const census::WadCensus& wad);
// One section's row for one skill group, not ended, and the number of columns.
std::string censusCsvRow(const census::WadCensus& wad, const census::MapCensus& map, int group);
size_t censusCsvColumnCount();
// One field, quoted when it must be.
std::string csvField(std::string_view text);

}  // namespace rendering
