#pragma once

#include <string>

#include "console/dialogue.h"
#include "platform/report_writer.h"
#include "wad/wad_reader.h"

namespace exporter {

// Appends one copy of the MAPINFO lump in `context.entry` to the text file:
// the WAD's name, two empty lines, the lump's bytes unchanged, four line ends.
void copyMapInfo(console::Dialogue& dialogue, wad::WadReader& reader, const wad::WadContext& context,
                 platform::ReportWriter& writer, const std::string& textFile);

}  // namespace exporter
