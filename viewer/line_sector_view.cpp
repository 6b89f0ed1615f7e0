#include "viewer/line_sector_view.h"

#include <string>

#include "wadtools/number_text.h"
#include "wadtools/wad_examination.h"

namespace mapscout {

using wadtools::printedNumber;

void showLinedefs(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry,
                  census::LineCensus& census) {
  wadtools::warnIfTruncated(dialogue, reader, entry);
  census.scanLinedefs(reader, entry);
  dialogue.say("EXITS : " + printedNumber(census.exits) + "      ENDS : " + printedNumber(census.ends) +
               "      CRUSHERS : " + printedNumber(census.crushers) +
               "      TELEPORTERS : " + printedNumber(census.teleporters));
  std::string doors = "DOORS :";
  for (int key = 1; key <= census::kKeyCount; ++key) {
    if (census.lockedKeys[static_cast<size_t>(key)]) doors += census::keyText(key);
  }
  dialogue.say(doors);
}

void showSectors(wadtools::Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry,
                 census::LineCensus& census) {
  wadtools::warnIfTruncated(dialogue, reader, entry);
  census.scanSectors(reader, entry);
  dialogue.say("MOVERS : " + printedNumber(census.movers));
}

void showReject(wadtools::Dialogue& dialogue, const wadtools::DirectoryEntry& entry) {
  dialogue.say("REJECT HAS " + printedNumber(entry.size) + " BYTES.");
}

void showMapinfo(wadtools::Dialogue& dialogue) { dialogue.say("MAPINFO lump"); }

}  // namespace mapscout
