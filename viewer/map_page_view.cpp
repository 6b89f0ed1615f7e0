/*
 * Turns one map's thing census into screen pages, one for each chosen skill group from 1 to 3. The
 * census is filled first, from a count made ahead or by tallying the lump; things counted
 * elsewhere enter at the page loop directly. Each page is a name line followed by one prepared
 * block of text. After the last page the groups are emptied, so the caller can use the same census
 * for the next map.
 */
#include "viewer/map_page_view.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "census/census_screen.h"
#include "census/skill_groups.h"
#include "census/thing_catalogue.h"
#include "viewer/viewer_prompts.h"
#include "console/dialogue.h"
#include "text/name_cut.h"
#include "text/number_text.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace viewer::MapPageView {

namespace {

using census::CatalogueRow;
using census::CatalogueSlot;
namespace ThingCatalogue = census::ThingCatalogue;
using census::ThingCensus;
using console::Dialogue;

// Appends the number and one blank, so callers add only the further spacing they want.
void appendPrintedNumber(std::string& out, int64_t value) {
  text::NumberBuffer buffer;
  out += text::numberTextIn(buffer, value);
  out += ' ';
}

void appendStartsLine(std::string& out, const ThingCensus& census, int group) {
  // The row must supply at least five slots: indexes 0 to 3 are the cooperative starts of players
  // 1 to 4, and index 4 is the deathmatch starts.
  auto starts = ThingCatalogue::slots(CatalogueRow::starts);
  out += "COOP STARTS: 1: ";
  appendPrintedNumber(out, census.count(group, starts[0]));
  for (size_t position = 2; position <= 4; ++position) {
    out += ' ';
    // Turns a position into its digit and so works only up to 9; position 3 prints as "3" and
    // reads starts[2].
    out += static_cast<char>('0' + position);
    out += ": ";
    appendPrintedNumber(out, census.count(group, starts[position - 1]));
  }
  out += " DEATHMATCH STARTS ";
  appendPrintedNumber(out, census.count(group, starts[4]));
  out += '\n';
}

void showPage(Dialogue& dialogue, const wad::WadContext& context, const census::ExaminationOptions& options,
              const ThingCensus& census, int group) {
  // The name line is the only one that needs the screen filter; the rest is
  // shown at once.
  dialogue.say(census::playerMarkers(options) + text::cutName(context.displayName));
  std::string page;
  census::appendMapLines(page, context.marker);
  page += "SKILL:  ";
  page += census::skillNames(group, options.classChoice);
  page += '\n';
  appendStartsLine(page, census, group);
  for (const census::CountedRow& counted : census::countedRows()) {
    page += counted.name;
    page += '\n';
    page += census::headingLine(counted.row);
    page += '\n';
    census::appendCountLine(page, census, group, counted.row);
  }
  page += "KEYS :";
  census::appendKeyLetters(page, census, group);
  page += "\nHEALTH IN % ";
  appendPrintedNumber(page, census.health(group));
  page += "      ARMOR # ";
  appendPrintedNumber(page, census.armor(group, options.myClass));
  page += '\n';
  dialogue.sayMade(page);
}

}  // namespace

void show(Dialogue& dialogue, wad::WadReader& reader, const wad::WadContext& context,
          const census::ExaminationOptions& options, ThingCensus& census, Pauses pauses,
          const census::CountsAhead& ahead) {
  if (std::shared_ptr<const census::LumpCount> count = ahead ? ahead(reader, context.entry) : nullptr) {
    // Adds to whatever the census already holds, so it relies on showPages having emptied the
    // groups after the previous map.
    census.add(count->things);
  } else {
    census.tallyLump(reader, context, options);
  }
  // The warning is collected here and handed on, because showPages clears the screen before it
  // prints anything.
  std::vector<std::string> warnings;
  if (std::optional<std::string> warning = console::truncationWarning(reader, context.entry)) {
    warnings.push_back(*warning);
  }
  showPages(dialogue, context, options, census, warnings, pauses);
}

void showPages(Dialogue& dialogue, const wad::WadContext& context, const census::ExaminationOptions& options,
               ThingCensus& census, const std::vector<std::string>& warnings, Pauses pauses) {
  census::SkillGroups chosen = census::SkillGroups::chosenBy(options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (!chosen.has(group)) continue;
    dialogue.clearScreen();
    for (const std::string& warning : warnings) dialogue.warn(warning);
    showPage(dialogue, context, options, census, group);
    // A pause stands only between two pages; after the last one the flow waits.
    bool laterPage = false;
    // Looks ahead for another chosen group. With groups 1 and 3 chosen, group 1 finds 3 and
    // pauses, group 2 is skipped, and group 3 finds none and returns without a pause.
    for (int later = group + 1; later <= 3; ++later) laterPage = laterPage || chosen.has(later);
    if (laterPage) viewerPause(dialogue, pauses);
  }
  // All three groups are reset, not just those shown, since counts left in an unchosen group would
  // be added to the next map's.
  for (int group = 1; group <= 3; ++group) census.resetGroup(group);
}

}  // namespace viewer::MapPageView
