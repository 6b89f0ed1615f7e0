/*
 * Writes short sections to the text report. Each function opens the file, writes one line and
 * closes it again, so no section leaves the file open for the next.
 */
#include "census/reject_mapinfo_lines.h"

#include "wad/directory_entry.h"
#include "wad/map_format.h"
#include "text/name_checks.h"
#include "text/number_text.h"

namespace census {

void writeRejectLine(const wad::DirectoryEntry& entry, platform::ReportWriter& writer,
                     const std::string& textFile) {
  writer.open(textFile);
  writer.writeField("REJECT ", 7);
  writer.writeField("HAS ", 4);
  writer.writeField(text::numberText(entry.size), 7);
  writer.writeField(" BYTES ", 7);
  writer.endLine();
  writer.close();
}

void writeNotHexenMapLine(console::Dialogue& dialogue, const wad::WadContext& context,
                          platform::ReportWriter& writer, const std::string& textFile) {
  // Built once, so that the dialogue and the report carry the same words.
  const std::string text = wad::notHexenMapText(context);
  dialogue.say(text);
  writer.open(textFile);
  writer.writeText(text);
  writer.endLine();
  writer.close();
}

void writeMapinfoLine(std::string_view displayName, platform::ReportWriter& writer, const std::string& textFile) {
  writer.open(textFile);
  writer.writeField("MAPINFO lump ", 13);
  writer.writeField("for ", 4);
  // A line break in the name would split the section, which has to stay one line.
  writer.writeText(text::withoutLineBreaks(displayName));
  writer.endLine();
  writer.close();
}

}  // namespace census
