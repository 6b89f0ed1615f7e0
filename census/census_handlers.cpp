#include "census/census_handlers.h"

#include "census/reject_mapinfo_lines.h"
#include "census/textmap_census.h"
#include "census/things_section.h"
#include "console/dialogue.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace census {

using wad::WadContext;
using wad::WadReader;

wad::LumpHandlers censusHandlers(console::Dialogue& dialogue, platform::ReportWriter& writer,
                                      const std::string& textFile, const ExaminationOptions& options,
                                      ThingCensus& things, LineCensus& lines, CensusRecorder* recorder) {
  wad::LumpHandlers handlers;
  handlers.onMapMarker = [recorder](WadReader&, WadContext& context) {
    context.marker.decode(context.entry.name);
    if (recorder) recorder->marker();
  };
  // A TEXTMAP gives what a binary map's THINGS, LINEDEFS and SECTORS give, in that order.
  handlers.onTextmap = [&, textFile, recorder](WadReader& reader, WadContext& context) {
    TextmapOutcome outcome = tallyTextmap(reader, context.entry, options, things, lines);
    // Only a TEXTMAP that no marker precedes comes here unchecked.
    if (!outcome.hexen) return;
    console::warnIfTruncated(dialogue, reader, context.entry);
    if (outcome.syntaxErrorLine) dialogue.warn(textmapSyntaxErrorText(*outcome.syntaxErrorLine));
    if (recorder) {
      recorder->things(context.marker, things);
      recorder->linedefs(lines);
      recorder->sectors(lines.movers);
    }
    ThingsSection::write(dialogue, context, options, things, writer, textFile);
    if (recorder) recorder->thingsWritten();
    writeLineSection(lines, writer, textFile);
    writeMoversLine(lines, writer, textFile);
  };
  handlers.onThings = [&, textFile, recorder](WadReader& reader, WadContext& context) {
    console::warnIfTruncated(dialogue, reader, context.entry);
    things.tallyLump(reader, context, options);
    if (recorder) recorder->things(context.marker, things);
    ThingsSection::write(dialogue, context, options, things, writer, textFile);
    if (recorder) recorder->thingsWritten();
  };
  handlers.onLinedefs = [&, textFile, recorder](WadReader& reader, WadContext& context) {
    console::warnIfTruncated(dialogue, reader, context.entry);
    lines.scanLinedefs(reader, context.entry);
    if (recorder) recorder->linedefs(lines);
    writeLineSection(lines, writer, textFile);
  };
  // REJECT and MAPINFO are not read: their lines come from the entry and the WAD's name.
  handlers.onReject = [&, textFile, recorder](WadReader&, WadContext& context) {
    if (recorder) recorder->reject(context.entry.size);
    writeRejectLine(context.entry, writer, textFile);
  };
  handlers.onSectors = [&, textFile, recorder](WadReader& reader, WadContext& context) {
    console::warnIfTruncated(dialogue, reader, context.entry);
    lines.scanSectors(reader, context.entry);
    if (recorder) recorder->sectors(lines.movers);
    writeMoversLine(lines, writer, textFile);
  };
  handlers.onMapInfo = [&, textFile, recorder](WadReader&, WadContext& context) {
    if (recorder) recorder->mapinfo();
    writeMapinfoLine(context.displayName, writer, textFile);
  };
  handlers.afterEntry = [&, textFile, recorder](WadReader&, WadContext& context) {
    console::showEntryName(dialogue, context.entry);
    if (context.notHexenMarker) {
      if (recorder) recorder->notHexenMap(context.marker);
      writeNotHexenMapLine(dialogue, context, writer, textFile);
    }
  };
  handlers.textmapIsHexen = textmapIsHexen;
  return handlers;
}

}  // namespace census
