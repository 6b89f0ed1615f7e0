#include "viewer/map_page_view.h"

#include <optional>
#include <string>
#include <vector>

#include "census/census_screen.h"
#include "census/skill_groups.h"
#include "census/thing_catalogue.h"
#include "viewer/viewer_prompts.h"
#include "wadtools/dialogue.h"
#include "wadtools/name_cut.h"
#include "wadtools/number_text.h"
#include "wadtools/wad_examination.h"
#include "wadtools/wad_reader.h"

namespace viewer::MapPageView {

namespace {

using census::CatalogueRow;
using census::CatalogueSlot;
namespace ThingCatalogue = census::ThingCatalogue;
using census::ThingCensus;
using wadtools::Dialogue;
using wadtools::printedNumber;

std::string startsLine(const ThingCensus& census, int group) {
  auto starts = ThingCatalogue::slots(CatalogueRow::starts);
  auto shown = [&](size_t position) { return printedNumber(census.count(group, starts[position - 1])); };
  return "COOP STARTS: 1: " + shown(1) + " 2: " + shown(2) + " 3: " + shown(3) + " 4: " + shown(4) +
         " DEATHMATCH STARTS " + shown(5);
}

void showPage(Dialogue& dialogue, const wadtools::WadContext& context, const census::ExaminationOptions& options,
              const ThingCensus& census, int group) {
  dialogue.say(census::playerMarkers(options) + wadtools::cutName(context.displayName));
  census::showMapLines(dialogue, context.marker);
  dialogue.say("SKILL:  " + census::skillNames(group, options.classChoice));
  dialogue.say(startsLine(census, group));
  for (const census::CountedRow& counted : census::countedRows()) {
    dialogue.say(counted.name);
    dialogue.say(census::headingLine(counted.row));
    census::showCountLine(dialogue, census, group, counted.row);
  }
  dialogue.say("KEYS :" + census::keyLetters(census, group));
  dialogue.say("HEALTH IN % " + printedNumber(census.health(group)) + "      ARMOR # " +
               printedNumber(census.armor(group, options.myClass)));
}

}  // namespace

void show(Dialogue& dialogue, wadtools::WadReader& reader, const wadtools::WadContext& context,
          const census::ExaminationOptions& options, ThingCensus& census) {
  census.tallyLump(reader, context, options);
  std::vector<std::string> warnings;
  if (std::optional<std::string> warning = wadtools::truncationWarning(reader, context.entry)) {
    warnings.push_back(*warning);
  }
  showPages(dialogue, context, options, census, warnings);
}

void showPages(Dialogue& dialogue, const wadtools::WadContext& context, const census::ExaminationOptions& options,
               ThingCensus& census, const std::vector<std::string>& warnings) {
  census::SkillGroups chosen = census::SkillGroups::chosenBy(options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (!chosen.has(group)) continue;
    dialogue.clearScreen();
    for (const std::string& warning : warnings) dialogue.warn(warning);
    showPage(dialogue, context, options, census, group);
    // A pause stands only between two pages; after the last one the flow waits.
    bool laterPage = false;
    for (int later = group + 1; later <= 3; ++later) laterPage = laterPage || chosen.has(later);
    if (laterPage) viewerPause(dialogue);
  }
  for (int group = 1; group <= 3; ++group) census.resetGroup(group);
}

}  // namespace viewer::MapPageView
