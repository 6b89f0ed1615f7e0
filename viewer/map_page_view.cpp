#include "viewer/map_page_view.h"

#include <string>
#include <string_view>

#include "census/count_line.h"
#include "census/skill_groups.h"
#include "census/thing_catalogue.h"
#include "viewer/viewer_flow.h"
#include "wadtools/number_text.h"
#include "wadtools/wad_examination.h"

namespace mapscout {

namespace {

using census::CatalogueRow;
using census::CatalogueSlot;
using census::ThingCatalogue;
using census::ThingCensus;
using wadtools::Dialogue;
using wadtools::numberText;
using wadtools::printedNumber;

// The rows shown as a name, a heading line and a values line.
struct CountedRow {
  CatalogueRow row;
  std::string_view name;
  std::string_view headings;
};

constexpr CountedRow kCountedRows[] = {
    {CatalogueRow::monsters, "MONSTERS",
     " ETT AFR GCS BCS STK STL WEN CEN SLG REV RVB BSH WYV HRS ZED TRA MEN KRX SPK"},
    {CatalogueRow::ammo, "AMMO", " AXE HAM QIA QIB QIC STF FIS WRA WRB WRC FRS AOD BLA BLB BLC BMN GMN CMN KOM"},
    {CatalogueRow::other, "OTHER", " CRV QFL MYU INC MSA PLH FSH AMU BRC PRK TCH CAO WOW ICO BOS BAN REP FLH DKS"},
    {CatalogueRow::items, "ITEMS", " YR HD RP E1 S1 DC LO E2 S2 SO HB SW FM GS HR SG C1 C2 C3 C4 XMR"},
};

// The last `count` characters of a number's text.
std::string lastCharacters(int64_t value, size_t count) {
  std::string text = numberText(value);
  return text.size() > count ? text.substr(text.size() - count) : text;
}

// The episode and map lines, each only when the marker holds its number.
void showMapLines(Dialogue& dialogue, const wadtools::MapMarker& marker) {
  if (marker.episode > 0) {
    dialogue.say("E" + lastCharacters(marker.episode, 1) + "M" + lastCharacters(marker.mission, 1));
  }
  if (marker.mapNumber > 0 && marker.mapNumber < 10) {
    dialogue.say("MAP0" + lastCharacters(marker.mapNumber, 1));
  } else if (marker.mapNumber > 9) {
    dialogue.say("MAP" + lastCharacters(marker.mapNumber, 2));
  }
}

// "SKILL:  " and the group's level name for every chosen class, F, C, M in turn.
std::string skillLine(int group, int classChoice) {
  std::string line = "SKILL:  ";
  bool first = true;
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (!census::includesClass(classChoice, playerClass)) continue;
    if (!first) line += ", ";
    line += census::skillName(group, playerClass);
    first = false;
  }
  return line;
}

std::string startsLine(const ThingCensus& census, int group) {
  auto starts = ThingCatalogue::slots(CatalogueRow::starts);
  auto shown = [&](size_t position) { return printedNumber(census.count(group, starts[position - 1])); };
  return "COOP STARTS: 1: " + shown(1) + " 2: " + shown(2) + " 3: " + shown(3) + " 4: " + shown(4) +
         " DEATHMATCH STARTS " + shown(5);
}

std::string keysLine(const ThingCensus& census, int group) {
  std::string line = "KEYS :";
  for (const CatalogueSlot& slot : ThingCatalogue::slots(CatalogueRow::keys)) {
    if (census.count(group, slot) > 0) line += " " + std::string(slot.heading);
  }
  return line;
}

void showPage(Dialogue& dialogue, const wadtools::WadContext& context, const census::ExaminationOptions& options,
              const ThingCensus& census, int group) {
  dialogue.say(census::playerMarkers(options) + context.displayName);
  showMapLines(dialogue, context.marker);
  dialogue.say(skillLine(group, options.classChoice));
  dialogue.say(startsLine(census, group));
  for (const CountedRow& counted : kCountedRows) {
    dialogue.say(counted.name);
    dialogue.say(counted.headings);
    census::showCountLine(dialogue, census, group, counted.row);
  }
  dialogue.say(keysLine(census, group));
  dialogue.say("HEALTH IN % " + printedNumber(census.health(group)) + "      ARMOR # " +
               printedNumber(census.armor(group, options.myClass)));
}

}  // namespace

void MapPageView::show(Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::WadContext& context,
                       const census::ExaminationOptions& options, ThingCensus& census) {
  census.tallyLump(reader, context, options);
  census::SkillGroups chosen = census::SkillGroups::chosenBy(options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (!chosen.has(group)) continue;
    dialogue.clearScreen();
    // On the page itself, since the cleared screen would wipe it away.
    wadtools::warnIfTruncated(dialogue, reader, context.entry);
    showPage(dialogue, context, options, census, group);
    // A pause stands only between two pages; after the last one the flow waits.
    bool laterPage = false;
    for (int later = group + 1; later <= 3; ++later) laterPage = laterPage || chosen.has(later);
    if (laterPage) viewerPause(dialogue);
  }
  for (int group = 1; group <= 3; ++group) census.resetGroup(group);
}

}  // namespace mapscout
