#include "census/census_handlers.h"

#include "census/reject_mapinfo_lines.h"
#include "census/textmap_census.h"
#include "census/things_section.h"
#include "wadtools/dialogue.h"
#include "wadtools/wad_examination.h"
#include "wadtools/wad_reader.h"

namespace census {

using wadtools::WadContext;
using wadtools::WadReader;

wadtools::LumpHandlers censusHandlers(wadtools::Dialogue& dialogue, wadtools::ReportWriter& writer,
                                      const std::string& textFile, const ExaminationOptions& options,
                                      ThingCensus& things, LineCensus& lines) {
  wadtools::LumpHandlers handlers;
  handlers.onMapMarker = [](WadReader&, WadContext& context) { context.marker.decode(context.entry.name); };
  // A TEXTMAP gives what a binary map's THINGS, LINEDEFS and SECTORS give, in that order.
  handlers.onTextmap = [&, textFile](WadReader& reader, WadContext& context) {
    TextmapOutcome outcome = tallyTextmap(reader, context.entry, options, things, lines);
    // Only a TEXTMAP that no marker precedes comes here unchecked.
    if (!outcome.hexen) return;
    wadtools::warnIfTruncated(dialogue, reader, context.entry);
    if (outcome.syntaxErrorLine) dialogue.say(textmapSyntaxErrorText(*outcome.syntaxErrorLine));
    ThingsSection::write(dialogue, context, options, things, writer, textFile);
    writeLineSection(lines, writer, textFile);
    writeMoversLine(lines, writer, textFile);
  };
  handlers.onThings = [&, textFile](WadReader& reader, WadContext& context) {
    wadtools::warnIfTruncated(dialogue, reader, context.entry);
    things.tallyLump(reader, context, options);
    ThingsSection::write(dialogue, context, options, things, writer, textFile);
  };
  handlers.onLinedefs = [&, textFile](WadReader& reader, WadContext& context) {
    wadtools::warnIfTruncated(dialogue, reader, context.entry);
    lines.scanLinedefs(reader, context.entry);
    writeLineSection(lines, writer, textFile);
  };
  // REJECT and MAPINFO are not read: their lines come from the entry and the WAD's name.
  handlers.onReject = [&, textFile](WadReader&, WadContext& context) {
    writeRejectLine(context.entry, writer, textFile);
  };
  handlers.onSectors = [&, textFile](WadReader& reader, WadContext& context) {
    wadtools::warnIfTruncated(dialogue, reader, context.entry);
    lines.scanSectors(reader, context.entry);
    writeMoversLine(lines, writer, textFile);
  };
  handlers.onMapInfo = [&, textFile](WadReader&, WadContext& context) {
    writeMapinfoLine(context.displayName, writer, textFile);
  };
  handlers.afterEntry = [&, textFile](WadReader&, WadContext& context) {
    wadtools::showEntryName(dialogue, context.entry);
    if (context.notHexenMarker) writeNotHexenMapLine(dialogue, context, writer, textFile);
  };
  handlers.textmapIsHexen = textmapIsHexen;
  return handlers;
}

}  // namespace census
