#include "export/export_handlers.h"

#include "export/copy_map_info.h"
#include "wadtools/dialogue.h"
#include "wadtools/wad_examination.h"
#include "wadtools/wad_reader.h"

namespace exporter {

wadtools::LumpHandlers exportHandlers(wadtools::Dialogue& dialogue, wadtools::ReportWriter& writer,
                                      const std::string& textFile) {
  wadtools::LumpHandlers handlers;
  handlers.onMapInfo = [&dialogue, &writer, textFile](wadtools::WadReader& reader, wadtools::WadContext& context) {
    copyMapInfo(dialogue, reader, context, writer, textFile);
  };
  handlers.afterEntry = [&dialogue](wadtools::WadReader&, wadtools::WadContext& context) {
    wadtools::showEntryName(dialogue, context.entry);
  };
  return handlers;
}

}  // namespace exporter
