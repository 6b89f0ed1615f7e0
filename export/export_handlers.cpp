/*
 * Builds the callbacks through which a walk over a WAD's entries copies MAPINFO lumps and shows
 * names.
 */
#include "export/export_handlers.h"

#include "export/copy_map_info.h"
#include "console/dialogue.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace exporter {

wad::LumpHandlers exportHandlers(console::Dialogue& dialogue, platform::ReportWriter& writer,
                                      const std::string& textFile) {
  wad::LumpHandlers handlers;
  // The name is captured by value, as the handlers outlive this call; dialogue and writer are
  // references and must outlive the handlers.
  handlers.onMapInfo = [&dialogue, &writer, textFile](wad::WadReader& reader, wad::WadContext& context) {
    copyMapInfo(dialogue, reader, context, writer, textFile);
  };
  handlers.afterEntry = [&dialogue](wad::WadReader&, wad::WadContext& context) {
    console::showEntryName(dialogue, context.entry);
  };
  return handlers;
}

}  // namespace exporter
