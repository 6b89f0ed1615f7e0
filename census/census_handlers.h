#pragma once

#include <functional>
#include <memory>
#include <string>

#include "census/census_recorder.h"
#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/textmap_census.h"
#include "census/thing_census.h"
#include "console/dialogue.h"
#include "wad/lump_handlers.h"
#include "platform/report_writer.h"

namespace census {

// The census of one THINGS, LINEDEFS, SECTORS or TEXTMAP lump taken on its
// own, as its handler would take it: the things it adds, its lines and
// sectors from zero, and how a TEXTMAP parsed.
struct LumpCount {
  ThingCensus things;
  LineCensus lines;
  TextmapOutcome textmap;
};

// Takes the census of the lump `entry` by its name; any other lump counts nothing.
LumpCount countLump(wad::WadReader& reader, const wad::DirectoryEntry& entry, const ExaminationOptions& options);

// The census of the lump the walk has come to, when it was taken ahead of
// the walk (on other threads), else null and the handler takes it itself.
using CountsAhead =
    std::function<std::shared_ptr<const LumpCount>(wad::WadReader& reader, const wad::DirectoryEntry& entry)>;

// MAPCENSUS's lump handlers for the walk of one WAD. Everything is held by
// reference and owned by the caller; the options may be asked after this
// call, before the walk, and are read when each lump comes. A recorder, when
// given, also keeps the values of every section for the whole WAD.
wad::LumpHandlers censusHandlers(console::Dialogue& dialogue, platform::ReportWriter& writer,
                                      const std::string& textFile, const ExaminationOptions& options,
                                      ThingCensus& things, LineCensus& lines, CensusRecorder* recorder = nullptr,
                                      CountsAhead ahead = {});

}  // namespace census
