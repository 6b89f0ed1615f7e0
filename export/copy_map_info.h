#pragma once

#include <string>

#include "wadtools/dialogue.h"
#include "wadtools/report_writer.h"
#include "wadtools/wad_reader.h"

namespace exporter {

// Appends one copy of the MAPINFO lump in `context.entry` to the text file:
// the WAD's name, two empty lines, the lump's bytes unchanged, four line ends.
void copyMapInfo(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::WadContext& context,
                 wadtools::ReportWriter& writer, const std::string& textFile);

}  // namespace exporter
