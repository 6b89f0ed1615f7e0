#pragma once

#include "census/census_handlers.h"
#include "census/line_census.h"
#include "console/dialogue.h"
#include "wad/wad_reader.h"

namespace viewer {

// The short lines MAPSCOUT shows for a map's other lumps. They follow what is
// already on the screen; none clears it or waits.

// Counts the LINEDEFS lump into `census` (or takes its census counted
// `ahead`), then the exits line and the doors line.
void showLinedefs(console::Dialogue& dialogue, wad::WadReader& reader, const wad::DirectoryEntry& entry,
                  census::LineCensus& census, const census::CountsAhead& ahead = {});
// The exits line and the doors line of lines already counted (from a TEXTMAP).
void showLineCounts(console::Dialogue& dialogue, const census::LineCensus& census);
// The movers line of sectors already counted.
void showMoversCount(console::Dialogue& dialogue, const census::LineCensus& census);
// Counts the SECTORS lump into `census` (or takes its movers counted
// `ahead`), then the movers line.
void showSectors(console::Dialogue& dialogue, wad::WadReader& reader, const wad::DirectoryEntry& entry,
                 census::LineCensus& census, const census::CountsAhead& ahead = {});
// The REJECT lump's size; the lump itself is not read.
void showReject(console::Dialogue& dialogue, const wad::DirectoryEntry& entry);
// A mark that the WAD holds a MAPINFO lump.
void showMapinfo(console::Dialogue& dialogue);

}  // namespace viewer
