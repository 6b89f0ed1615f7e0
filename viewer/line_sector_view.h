#pragma once

#include "census/line_census.h"
#include "wadtools/dialogue.h"
#include "wadtools/wad_reader.h"

namespace viewer {

// The short lines MAPSCOUT shows for a map's other lumps. They follow what is
// already on the screen; none clears it or waits.

// Counts the LINEDEFS lump into `census`, then the exits line and the doors line.
void showLinedefs(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry,
                  census::LineCensus& census);
// The exits line and the doors line of lines already counted (from a TEXTMAP).
void showLineCounts(wadtools::Dialogue& dialogue, const census::LineCensus& census);
// The movers line of sectors already counted.
void showMoversCount(wadtools::Dialogue& dialogue, const census::LineCensus& census);
// Counts the SECTORS lump into `census`, then the movers line.
void showSectors(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry,
                 census::LineCensus& census);
// The REJECT lump's size; the lump itself is not read.
void showReject(wadtools::Dialogue& dialogue, const wadtools::DirectoryEntry& entry);
// A mark that the WAD holds a MAPINFO lump.
void showMapinfo(wadtools::Dialogue& dialogue);

}  // namespace viewer
