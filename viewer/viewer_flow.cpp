#include "viewer/viewer_flow.h"

#include <string>

#include "viewer/line_sector_view.h"
#include "viewer/map_page_view.h"
#include "wadtools/errors.h"
#include "wadtools/number_text.h"
#include "wadtools/wad_examination.h"

namespace mapscout {

using wadtools::Dialogue;
using wadtools::WadContext;
using wadtools::WadReader;

void viewerPause(Dialogue& dialogue) {
  if (wadtools::isAnswer(dialogue.ask("<enter>"), "QUIT")) throw wadtools::ProgramEnd{};
}

ViewPace askViewPace(Dialogue& dialogue) {
  for (;;) {
    std::string answer = dialogue.ask("DO YOU WISH TO USE (S)LOW, (M)EDIUM OR (F)AST VIEW (S/M/F)");
    if (wadtools::isAnswer(answer, "M")) return ViewPace::medium;
    if (wadtools::isAnswer(answer, "S")) return ViewPace::slow;
    if (wadtools::isAnswer(answer, "F")) return ViewPace::fast;
    if (wadtools::isAnswer(answer, "QUIT")) throw wadtools::ProgramEnd{};
    dialogue.beep(100, 10);
  }
}

wadtools::LumpHandlers viewerHandlers(Dialogue& dialogue, const ViewPace& pace,
                                      const census::ExaminationOptions& options, census::ThingCensus& things,
                                      census::LineCensus& lines) {
  // Medium and fast wait after every section; slow waits after every entry instead.
  auto sectionPause = [&dialogue, &pace] {
    if (pace != ViewPace::slow) viewerPause(dialogue);
  };
  wadtools::LumpHandlers handlers;
  handlers.beforeEntry = [&dialogue, &pace](WadReader&, WadContext& context) {
    if (pace == ViewPace::fast) return;
    const wadtools::DirectoryEntry& entry = context.entry;
    dialogue.say(wadtools::printedNumber(entry.offset) + "  " + wadtools::printedNumber(entry.size) + "  " +
                 wadtools::shownName(entry.name));
  };
  handlers.onMapMarker = [](WadReader&, WadContext& context) { context.marker.decode(context.entry.name); };
  handlers.onThings = [&, sectionPause](WadReader& reader, WadContext& context) {
    MapPageView::show(dialogue, reader, context, options, things);
    sectionPause();
  };
  handlers.onLinedefs = [&, sectionPause](WadReader& reader, WadContext& context) {
    showLinedefs(dialogue, reader, context.entry, lines);
    sectionPause();
  };
  // REJECT and MAPINFO bring no section: medium only waits, fast shows a line first.
  handlers.onReject = [&dialogue, &pace](WadReader&, WadContext& context) {
    if (pace == ViewPace::fast) showReject(dialogue, context.entry);
    if (pace != ViewPace::slow) viewerPause(dialogue);
  };
  handlers.onSectors = [&, sectionPause](WadReader& reader, WadContext& context) {
    showSectors(dialogue, reader, context.entry, lines);
    sectionPause();
  };
  handlers.onMapInfo = [&dialogue, &pace](WadReader&, WadContext&) {
    if (pace == ViewPace::fast) showMapinfo(dialogue);
    if (pace != ViewPace::slow) viewerPause(dialogue);
  };
  handlers.afterEntry = [&dialogue, &pace](WadReader&, WadContext&) {
    if (pace == ViewPace::slow) viewerPause(dialogue);
  };
  return handlers;
}

void ViewerFlow::run(Dialogue& dialogue) {
  wadtools::PassNames names;
  WadReader reader;
  WadContext context;
  census::ThingCensus things;
  census::LineCensus lines;
  for (;;) {
    context.resetPerWad();
    dialogue.clearScreen();
    wadtools::WadChoice choice = wadtools::askViewerWadName(dialogue, names);
    dialogue.say("");
    census::ExaminationOptions options = census::ExaminationOptions::ask(dialogue, census::OptionsStyle::viewer);
    dialogue.say("");
    const ViewPace pace = askViewPace(dialogue);
    dialogue.clearScreen();
    wadtools::LumpHandlers handlers = viewerHandlers(dialogue, pace, options, things, lines);
    // The answer after the contains line is not examined: "QUIT" there goes on.
    auto containsPause = [&dialogue] { dialogue.ask("<enter>"); };
    if (wadtools::examineWad(dialogue, reader, context, choice, handlers, containsPause) ==
        wadtools::ExamResult::missing) {
      continue;
    }
    if (!wadtools::askAnotherFile(dialogue, names, "DO YOU WISH TO VIEW ANOTHER FILE? (Y/N)")) {
      throw wadtools::ProgramEnd{};
    }
  }
}

}  // namespace mapscout
