#pragma once

#include <string>
#include <string_view>

#include "wad/directory_entry.h"
#include "console/dialogue.h"
#include "platform/report_writer.h"
#include "wad/wad_context.h"

namespace census {

// The size of a REJECT lump as a section of one line; the lump is not read.
void writeRejectLine(const wad::DirectoryEntry& entry, platform::ReportWriter& writer,
                     const std::string& textFile);
// The line for a map in another format, shown and written as a section of one line.
void writeNotHexenMapLine(console::Dialogue& dialogue, const wad::WadContext& context,
                          platform::ReportWriter& writer, const std::string& textFile);
// The note of a MAPINFO lump, naming the WAD, as a section of one line.
void writeMapinfoLine(std::string_view displayName, platform::ReportWriter& writer, const std::string& textFile);

}  // namespace census
