#pragma once

#include <string>

#include "census/examination_options.h"
#include "census/thing_census.h"
#include "console/dialogue.h"
#include "platform/report_writer.h"
#include "wad/wad_context.h"

namespace census {

// The things of a map in the report and on the console, after its census.
namespace ThingsSection {

// One block per chosen skill group, in the file and on the screen, then the
// group's totals line in the file. Empties every group of the census and
// clears `context.firstMap`; the first map of a WAD gets extra line ends.
void write(console::Dialogue& dialogue, wad::WadContext& context, const ExaminationOptions& options,
           ThingCensus& census, platform::ReportWriter& writer, const std::string& textFile);

}  // namespace ThingsSection

}  // namespace census
