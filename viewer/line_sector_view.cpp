/*
 * Prints the short result lines for a map's linedefs, sectors and REJECT lump. The two counting
 * functions first give any truncation warning, then fill the caller's census from a count made
 * ahead or by scanning the lump, and print from that census last, so both sources share one output
 * path.
 */
#include "viewer/line_sector_view.h"

#include <memory>
#include <string>

#include "console/dialogue.h"
#include "text/number_text.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace viewer {

using text::printedNumber;

void showLinedefs(console::Dialogue& dialogue, wad::WadReader& reader, const wad::DirectoryEntry& entry,
                  census::LineCensus& census, const census::CountsAhead& ahead) {
  console::warnIfTruncated(dialogue, reader, entry);
  // An empty `ahead` is tested before it is called, and a null result also leads to the scan, so a
  // lump with no ready count is still counted here.
  if (std::shared_ptr<const census::LumpCount> count = ahead ? ahead(reader, entry) : nullptr) {
    census.takeLinedefs(count->lines);
  } else {
    census.scanLinedefs(reader, entry);
  }
  showLineCounts(dialogue, census);
}

void showLineCounts(console::Dialogue& dialogue, const census::LineCensus& census) {
  dialogue.say("EXITS : " + printedNumber(census.exits) + "      ENDS : " + printedNumber(census.ends) +
               "      CRUSHERS : " + printedNumber(census.crushers) +
               "      TELEPORTERS : " + printedNumber(census.teleporters));
  dialogue.say("DOORS :" + census::lockedKeyTexts(census));
}

void showSectors(console::Dialogue& dialogue, wad::WadReader& reader, const wad::DirectoryEntry& entry,
                 census::LineCensus& census, const census::CountsAhead& ahead) {
  console::warnIfTruncated(dialogue, reader, entry);
  if (std::shared_ptr<const census::LumpCount> count = ahead ? ahead(reader, entry) : nullptr) {
    // Only the movers are taken. Assigning all of `count->lines` would overwrite the exits, ends,
    // crushers and teleporters that the same census may already hold from LINEDEFS.
    census.movers = count->lines.movers;
  } else {
    census.scanSectors(reader, entry);
  }
  showMoversCount(dialogue, census);
}

void showMoversCount(console::Dialogue& dialogue, const census::LineCensus& census) {
  dialogue.say("MOVERS : " + printedNumber(census.movers));
}

void showReject(console::Dialogue& dialogue, const wad::DirectoryEntry& entry) {
  dialogue.say("REJECT HAS " + printedNumber(entry.size) + " BYTES.");
}

void showMapinfo(console::Dialogue& dialogue) { dialogue.say("MAPINFO lump"); }

}  // namespace viewer
