/*
 * Passes a lump's bytes from reader to writer chunk by chunk, under a heading with the WAD's
 * display name.
 */
#include "export/copy_map_info.h"

#include "console/dialogue.h"
#include "text/name_checks.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace exporter {

void copyMapInfo(console::Dialogue& dialogue, wad::WadReader& reader, const wad::WadContext& context,
                 platform::ReportWriter& writer, const std::string& textFile) {
  console::warnIfTruncated(dialogue, reader, context.entry);
  writer.open(textFile);
  // A line break inside the name would split the heading.
  writer.writeText(text::withoutLineBreaks(context.displayName));
  writer.endParagraph();
  writer.endLine();
  reader.forEachChunk(context.entry, 1, [&writer](std::span<const uint8_t> bytes) {
    // The view carries its length, so a zero byte does not end the chunk early.
    writer.writeText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  });
  writer.endParagraph();
  writer.endParagraph();
  writer.close();
}

}  // namespace exporter
