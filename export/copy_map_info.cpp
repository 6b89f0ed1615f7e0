#include "export/copy_map_info.h"

#include "wadtools/dialogue.h"
#include "wadtools/name_checks.h"
#include "wadtools/wad_examination.h"
#include "wadtools/wad_reader.h"

namespace exporter {

void copyMapInfo(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::WadContext& context,
                 wadtools::ReportWriter& writer, const std::string& textFile) {
  wadtools::warnIfTruncated(dialogue, reader, context.entry);
  writer.open(textFile);
  writer.writeText(wadtools::withoutLineBreaks(context.displayName));
  writer.endParagraph();
  writer.endLine();
  reader.forEachChunk(context.entry, 1, [&writer](std::span<const uint8_t> bytes) {
    writer.writeText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  });
  writer.endParagraph();
  writer.endParagraph();
  writer.close();
}

}  // namespace exporter
