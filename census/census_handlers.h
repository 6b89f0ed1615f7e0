#pragma once

#include <string>

#include "census/census_recorder.h"
#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "console/dialogue.h"
#include "wad/lump_handlers.h"
#include "platform/report_writer.h"

namespace census {

// MAPCENSUS's lump handlers for the walk of one WAD. Everything is held by
// reference and owned by the caller; the options may be asked after this
// call, before the walk, and are read when each lump comes. A recorder, when
// given, also keeps the values of every section for the whole WAD.
wad::LumpHandlers censusHandlers(console::Dialogue& dialogue, platform::ReportWriter& writer,
                                      const std::string& textFile, const ExaminationOptions& options,
                                      ThingCensus& things, LineCensus& lines, CensusRecorder* recorder = nullptr);

}  // namespace census
