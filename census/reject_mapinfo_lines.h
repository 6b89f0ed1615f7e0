#pragma once

#include <string>
#include <string_view>

#include "wadtools/directory_entry.h"
#include "wadtools/dialogue.h"
#include "wadtools/report_writer.h"
#include "wadtools/wad_context.h"

namespace census {

// The size of a REJECT lump as a section of one line; the lump is not read.
void writeRejectLine(const wadtools::DirectoryEntry& entry, wadtools::ReportWriter& writer,
                     const std::string& textFile);
// The line for a map in another format, shown and written as a section of one line.
void writeNotHexenMapLine(wadtools::Dialogue& dialogue, const wadtools::WadContext& context,
                          wadtools::ReportWriter& writer, const std::string& textFile);
// The note of a MAPINFO lump, naming the WAD, as a section of one line.
void writeMapinfoLine(std::string_view displayName, wadtools::ReportWriter& writer, const std::string& textFile);

}  // namespace census
