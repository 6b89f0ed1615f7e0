#pragma once

#include <string>

#include "console/dialogue.h"
#include "wad/lump_handlers.h"
#include "platform/report_writer.h"

namespace exporter {

// LUMPSIFT's slots for the walk of one WAD: every MAPINFO lump copied to
// `textFile`, every entry's name shown. Dialogue and writer are owned by the caller.
wad::LumpHandlers exportHandlers(console::Dialogue& dialogue, platform::ReportWriter& writer,
                                      const std::string& textFile);

}  // namespace exporter
