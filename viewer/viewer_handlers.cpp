/*
 * Builds the set of callbacks that shows a WAD while it is walked. The map marker is decoded into
 * the context, the things go through one census and the lines and sectors through another, and
 * each section is shown as soon as its lump is counted. The pace decides what is listed and where
 * the walk waits: medium and fast wait inside the lump callbacks, slow waits once in the callback
 * after each entry. Pauses between skill pages come at any pace.
 */
#include "viewer/viewer_handlers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "census/textmap_census.h"
#include "viewer/line_sector_view.h"
#include "viewer/map_page_view.h"
#include "console/dialogue.h"
#include "wad/map_format.h"
#include "text/number_text.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace viewer {

using console::Dialogue;
using wad::WadContext;
using wad::WadReader;

wad::LumpHandlers viewerHandlers(Dialogue& dialogue, const ViewPace& pace,
                                      const census::ExaminationOptions& options, census::ThingCensus& things,
                                      census::LineCensus& lines, Pauses pauses, census::CountsAhead ahead) {
  // Medium and fast wait after every section; slow waits after every entry instead.
  auto sectionPause = [&dialogue, &pace, pauses] {
    // At slow pace this does nothing, because afterEntry already waits; pausing here too would ask
    // twice for one entry.
    if (pace != ViewPace::slow) viewerPause(dialogue, pauses);
  };
  wad::LumpHandlers handlers;
  handlers.beforeEntry = [&dialogue, &pace](WadReader&, WadContext& context) {
    if (pace != ViewPace::fast) {
      const wad::DirectoryEntry& entry = context.entry;
      dialogue.say(text::printedNumber(entry.offset) + "  " + text::printedNumber(entry.size) + "  " +
                   wad::shownName(entry.name));
    }
    // Stands outside the pace test, so the notice appears in fast view too.
    if (context.notHexenMarker) dialogue.say(wad::notHexenMapText(context));
  };
  handlers.onMapMarker = [](WadReader&, WadContext& context) { context.marker.decode(context.entry.name); };
  // A TEXTMAP shows what a binary map's THINGS, LINEDEFS and SECTORS show, with their pauses.
  handlers.onTextmap = [&, sectionPause, pauses, ahead](WadReader& reader, WadContext& context) {
    census::TextmapOutcome outcome;
    if (std::shared_ptr<const census::LumpCount> count = ahead ? ahead(reader, context.entry) : nullptr) {
      outcome = count->textmap;
      // Things are added to the census, whereas the line counts are replaced whole, movers
      // included. That lets showMoversCount print below without a SECTORS lump having been read.
      things.add(count->things);
      lines = count->lines;
    } else {
      outcome = census::tallyTextmap(reader, context.entry, options, things, lines);
    }
    // Only a TEXTMAP that no marker precedes comes here unchecked.
    if (!outcome.hexen) return;
    // Both warnings can apply to one lump; truncation is put first, then the line of the syntax
    // error.
    std::vector<std::string> warnings;
    if (std::optional<std::string> warning = console::truncationWarning(reader, context.entry)) {
      warnings.push_back(*warning);
    }
    if (outcome.syntaxErrorLine) warnings.push_back(census::textmapSyntaxErrorText(*outcome.syntaxErrorLine));
    MapPageView::showPages(dialogue, context, options, things, warnings, pauses);
    sectionPause();
    showLineCounts(dialogue, lines);
    sectionPause();
    showMoversCount(dialogue, lines);
    sectionPause();
  };
  // `sectionPause` and `ahead` are captured by value because they end when viewerHandlers returns.
  // The captures by reference reach the caller's own objects, which must live as long as the
  // handlers.
  handlers.onThings = [&, sectionPause, pauses, ahead](WadReader& reader, WadContext& context) {
    MapPageView::show(dialogue, reader, context, options, things, pauses, ahead);
    sectionPause();
  };
  handlers.onLinedefs = [&, sectionPause, ahead](WadReader& reader, WadContext& context) {
    showLinedefs(dialogue, reader, context.entry, lines, ahead);
    sectionPause();
  };
  // REJECT and MAPINFO bring no section: medium only waits, fast shows a line first.
  handlers.onReject = [&dialogue, &pace, pauses](WadReader&, WadContext& context) {
    if (pace == ViewPace::fast) showReject(dialogue, context.entry);
    if (pace != ViewPace::slow) viewerPause(dialogue, pauses);
  };
  handlers.onSectors = [&, sectionPause, ahead](WadReader& reader, WadContext& context) {
    // Uses the same `lines` as the LINEDEFS callback, so the movers join the counts already there.
    showSectors(dialogue, reader, context.entry, lines, ahead);
    sectionPause();
  };
  handlers.onMapInfo = [&dialogue, &pace, pauses](WadReader&, WadContext&) {
    if (pace == ViewPace::fast) showMapinfo(dialogue);
    if (pace != ViewPace::slow) viewerPause(dialogue, pauses);
  };
  handlers.afterEntry = [&dialogue, &pace, pauses](WadReader&, WadContext&) {
    if (pace == ViewPace::slow) viewerPause(dialogue, pauses);
  };
  // Gives the walk its own test of a TEXTMAP, separate from the `hexen` result checked in
  // onTextmap.
  handlers.textmapIsHexen = census::textmapIsHexen;
  return handlers;
}

}  // namespace viewer
