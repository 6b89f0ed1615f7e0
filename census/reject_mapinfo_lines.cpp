#include "census/reject_mapinfo_lines.h"

#include "wadtools/directory_entry.h"
#include "wadtools/map_format.h"
#include "wadtools/name_checks.h"
#include "wadtools/number_text.h"

namespace census {

void writeRejectLine(const wadtools::DirectoryEntry& entry, wadtools::ReportWriter& writer,
                     const std::string& textFile) {
  writer.open(textFile);
  writer.writeField("REJECT ", 7);
  writer.writeField("HAS ", 4);
  writer.writeField(wadtools::numberText(entry.size), 7);
  writer.writeField(" BYTES ", 7);
  writer.endLine();
  writer.close();
}

void writeNotHexenMapLine(wadtools::Dialogue& dialogue, const wadtools::WadContext& context,
                          wadtools::ReportWriter& writer, const std::string& textFile) {
  const std::string text = wadtools::notHexenMapText(context);
  dialogue.say(text);
  writer.open(textFile);
  writer.writeText(text);
  writer.endLine();
  writer.close();
}

void writeMapinfoLine(std::string_view displayName, wadtools::ReportWriter& writer, const std::string& textFile) {
  writer.open(textFile);
  writer.writeField("MAPINFO lump ", 13);
  writer.writeField("for ", 4);
  writer.writeText(wadtools::withoutLineBreaks(displayName));
  writer.endLine();
  writer.close();
}

}  // namespace census
