#include "viewer/line_sector_view.h"

#include <string>

#include "wadtools/dialogue.h"
#include "wadtools/number_text.h"
#include "wadtools/wad_examination.h"
#include "wadtools/wad_reader.h"

namespace viewer {

using wadtools::printedNumber;

void showLinedefs(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry,
                  census::LineCensus& census) {
  wadtools::warnIfTruncated(dialogue, reader, entry);
  census.scanLinedefs(reader, entry);
  showLineCounts(dialogue, census);
}

void showLineCounts(wadtools::Dialogue& dialogue, const census::LineCensus& census) {
  dialogue.say("EXITS : " + printedNumber(census.exits) + "      ENDS : " + printedNumber(census.ends) +
               "      CRUSHERS : " + printedNumber(census.crushers) +
               "      TELEPORTERS : " + printedNumber(census.teleporters));
  dialogue.say("DOORS :" + census::lockedKeyTexts(census));
}

void showSectors(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry,
                 census::LineCensus& census) {
  wadtools::warnIfTruncated(dialogue, reader, entry);
  census.scanSectors(reader, entry);
  showMoversCount(dialogue, census);
}

void showMoversCount(wadtools::Dialogue& dialogue, const census::LineCensus& census) {
  dialogue.say("MOVERS : " + printedNumber(census.movers));
}

void showReject(wadtools::Dialogue& dialogue, const wadtools::DirectoryEntry& entry) {
  dialogue.say("REJECT HAS " + printedNumber(entry.size) + " BYTES.");
}

void showMapinfo(wadtools::Dialogue& dialogue) { dialogue.say("MAPINFO lump"); }

}  // namespace viewer
