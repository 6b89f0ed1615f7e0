#pragma once

#include <string>

#include "wadtools/dialogue.h"
#include "wadtools/lump_handlers.h"
#include "wadtools/report_writer.h"

namespace exporter {

// LUMPSIFT's slots for the walk of one WAD: every MAPINFO lump copied to
// `textFile`, every entry's name shown. Dialogue and writer are owned by the caller.
wadtools::LumpHandlers exportHandlers(wadtools::Dialogue& dialogue, wadtools::ReportWriter& writer,
                                      const std::string& textFile);

}  // namespace exporter
