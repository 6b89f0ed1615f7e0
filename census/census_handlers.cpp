/*
 * Connects the census to the walk of a WAD. Each counting handler takes a lump's values from a
 * count made ahead, or else scans the lump itself, then passes them to the recorder if there is
 * one and last writes the report lines. The caller's `things` and `lines` are shared by the
 * handlers, so THINGS, LINEDEFS and SECTORS fill them in turn, while a TEXTMAP fills both at once.
 * countLump makes the separate counts that a CountsAhead function can hand back.
 */
#include "census/census_handlers.h"

#include "census/reject_mapinfo_lines.h"
#include "census/textmap_census.h"
#include "census/things_section.h"
#include "console/dialogue.h"
#include "console/wad_examination.h"
#include "wad/map_format.h"
#include "wad/wad_reader.h"

namespace census {

using wad::WadContext;
using wad::WadReader;

// Works on a fresh LumpCount and touches no shared census, so the handlers can merge the result
// later. Only the part that fits the lump's name is filled; the other parts keep their starting
// values, which is why the handlers must not copy a whole count blindly.
LumpCount countLump(WadReader& reader, const wad::DirectoryEntry& entry, const ExaminationOptions& options) {
  LumpCount count;
  const wad::LumpName& name = entry.name;
  if (wad::isTextmap(name)) {
    count.textmap = tallyTextmap(reader, entry, options, count.things, count.lines);
  } else if (wad::nameStartsWith(name, "THINGS")) {
    WadContext context;
    context.entry = entry;
    count.things.tallyLump(reader, context, options);
  } else if (wad::nameStartsWith(name, "LINEDEFS")) {
    count.lines.scanLinedefs(reader, entry);
  } else if (wad::nameStartsWith(name, "SECTORS")) {
    count.lines.scanSectors(reader, entry);
  }
  return count;
}

wad::LumpHandlers censusHandlers(console::Dialogue& dialogue, platform::ReportWriter& writer,
                                      const std::string& textFile, const ExaminationOptions& options,
                                      ThingCensus& things, LineCensus& lines, CensusRecorder* recorder,
                                      CountsAhead ahead) {
  // The handlers outlive this call, so they copy `textFile`, `recorder` and `counted`; a reference
  // to the local `counted` would dangle. The dialogue, writer, options and both censuses are
  // captured by reference and must live until the walk ends.
  wad::LumpHandlers handlers;
  // A lump counted ahead gives what its own census would have.
  auto counted = [ahead = std::move(ahead)](WadReader& reader, const WadContext& context) {
    // An empty `ahead` cannot be called, so it gives null here; null from either source sends the
    // handler to its own scan.
    return ahead ? ahead(reader, context.entry) : nullptr;
  };
  handlers.onMapMarker = [recorder](WadReader&, WadContext& context) {
    context.marker.decode(context.entry.name);
    if (recorder) recorder->marker();
  };
  // A TEXTMAP gives what a binary map's THINGS, LINEDEFS and SECTORS give, in that order.
  handlers.onTextmap = [&, textFile, recorder, counted](WadReader& reader, WadContext& context) {
    TextmapOutcome outcome;
    if (std::shared_ptr<const LumpCount> count = counted(reader, context)) {
      outcome = count->textmap;
      // Things are added to what the census already holds, but the lines are replaced whole,
      // movers included, because a TEXTMAP supplies both the linedef and the sector values.
      things.add(count->things);
      lines = count->lines;
    } else {
      outcome = tallyTextmap(reader, context.entry, options, things, lines);
    }
    // Only a TEXTMAP that no marker precedes comes here unchecked.
    if (!outcome.hexen) return;
    // Comes after the format test, so a TEXTMAP in another format causes no warning, no record and
    // no report lines.
    console::warnIfTruncated(dialogue, reader, context.entry);
    if (outcome.syntaxErrorLine) dialogue.warn(textmapSyntaxErrorText(*outcome.syntaxErrorLine));
    if (recorder) {
      // The order matters: things() opens the section that linedefs() and sectors() fill, and it
      // has to copy the census before ThingsSection::write gets it.
      recorder->things(context.marker, things);
      recorder->linedefs(lines);
      recorder->sectors(lines.movers);
    }
    ThingsSection::write(dialogue, context, options, things, writer, textFile);
    // Lets a rendering add its text between the things and the line section, so it must stay
    // between the two writes.
    if (recorder) recorder->thingsWritten();
    writeLineSection(lines, writer, textFile);
    writeMoversLine(lines, writer, textFile);
  };
  handlers.onThings = [&, textFile, recorder, counted](WadReader& reader, WadContext& context) {
    console::warnIfTruncated(dialogue, reader, context.entry);
    if (std::shared_ptr<const LumpCount> count = counted(reader, context)) {
      things.add(count->things);
    } else {
      things.tallyLump(reader, context, options);
    }
    if (recorder) recorder->things(context.marker, things);
    ThingsSection::write(dialogue, context, options, things, writer, textFile);
    if (recorder) recorder->thingsWritten();
  };
  handlers.onLinedefs = [&, textFile, recorder, counted](WadReader& reader, WadContext& context) {
    console::warnIfTruncated(dialogue, reader, context.entry);
    if (std::shared_ptr<const LumpCount> count = counted(reader, context)) {
      // This count comes from a LINEDEFS lump and its movers were never scanned, so assigning it
      // whole would overwrite the movers in `lines`.
      lines.takeLinedefs(count->lines);
    } else {
      lines.scanLinedefs(reader, context.entry);
    }
    if (recorder) recorder->linedefs(lines);
    writeLineSection(lines, writer, textFile);
  };
  // REJECT and MAPINFO are not read: their lines come from the entry and the WAD's name.
  handlers.onReject = [&, textFile, recorder](WadReader&, WadContext& context) {
    if (recorder) recorder->reject(context.entry.size);
    writeRejectLine(context.entry, writer, textFile);
  };
  handlers.onSectors = [&, textFile, recorder, counted](WadReader& reader, WadContext& context) {
    console::warnIfTruncated(dialogue, reader, context.entry);
    if (std::shared_ptr<const LumpCount> count = counted(reader, context)) {
      // Only the movers are taken: the exits, ends, crushers, teleporters and locked keys of a
      // SECTORS count were never scanned and would wipe out those from LINEDEFS.
      lines.movers = count->lines.movers;
    } else {
      lines.scanSectors(reader, context.entry);
    }
    if (recorder) recorder->sectors(lines.movers);
    writeMoversLine(lines, writer, textFile);
  };
  handlers.onMapInfo = [&, textFile, recorder](WadReader&, WadContext& context) {
    if (recorder) recorder->mapinfo();
    writeMapinfoLine(context.displayName, writer, textFile);
  };
  handlers.afterEntry = [&, textFile, recorder](WadReader&, WadContext& context) {
    console::showEntryName(dialogue, context.entry);
    // A map in another format gets one line and its marker's name in the record, but no section.
    if (context.notHexenMarker) {
      if (recorder) recorder->notHexenMap(context.marker);
      writeNotHexenMapLine(dialogue, context, writer, textFile);
    }
  };
  handlers.textmapIsHexen = textmapIsHexen;
  return handlers;
}

}  // namespace census
