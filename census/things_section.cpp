#include "census/things_section.h"

#include <string_view>

#include "census/census_screen.h"
#include "census/skill_groups.h"
#include "census/thing_catalogue.h"
#include "wadtools/dialogue.h"
#include "wadtools/name_cut.h"
#include "wadtools/number_text.h"
#include "wadtools/wad_context.h"

namespace census {

namespace {

using wadtools::Dialogue;
using wadtools::numberText;
using wadtools::printedNumber;
using wadtools::ReportWriter;

// In the file the heading lines of the four-wide rows end in one more blank.
void writeFileHeadingLine(ReportWriter& writer, CatalogueRow row) {
  writer.writeText(headingLine(row));
  if (row != CatalogueRow::items) writer.writeText(" ");
}

std::string lastCharacter(int64_t value) { return lastCharacters(value, 1); }

uint32_t startCount(const ThingCensus& census, int group, int position) {
  return census.count(group, ThingCatalogue::slots(CatalogueRow::starts)[static_cast<size_t>(position - 1)]);
}

// Counts too wide for their field show as pluses in the file.
void writeCountField(ReportWriter& writer, uint32_t count, size_t width) {
  if (width == 3) {
    writer.writeField(count < 100 ? numberText(count) : " ++", 3);
  } else {
    writer.writeField(count < 1000 ? numberText(count) : " +++", 4);
  }
}

size_t fileWidthOf(const CatalogueSlot& slot) {
  return slot.row == CatalogueRow::items && slot.position <= 20 ? 3 : 4;
}

void writeMarkers(ReportWriter& writer, const ExaminationOptions& options) {
  std::string markers = playerMarkers(options);
  for (size_t at = 0; at < markers.size(); at += 2) writer.writeField(std::string_view(markers).substr(at, 2), 2);
}

void writeMapLabel(ReportWriter& writer, const wadtools::MapMarker& marker) {
  if (lastCharacter(marker.episode) != "0") {
    writer.writeField(" E", 2);
    writer.writeField(lastCharacter(marker.episode), 1);
    writer.writeField("M", 1);
    writer.writeField(lastCharacter(marker.mission), 1);
  }
  if (marker.mapNumber != 0) {
    std::string number = numberText(marker.mapNumber);
    writer.writeField(" MAP", 4);
    writer.writeField(marker.mapNumber > 9 ? number.substr(1, 1) : "0", 1);
    writer.writeField(lastCharacter(marker.mapNumber), 1);
  }
  writer.endLine();
}

void writeFileBlock(ReportWriter& writer, const wadtools::WadContext& context, const ExaminationOptions& options,
                    const ThingCensus& census, int group) {
  writer.endLine();
  writeMarkers(writer, options);
  writer.writeText(context.displayName);
  writer.endLine();
  writeMapLabel(writer, context.marker);

  writer.writeField("SKILL: ", 7);
  writer.writeText(skillNames(group, options.classChoice));
  writer.endLine();

  // The starts are cut to their field like any text, without the plus form.
  writer.writeField("COOP STARTS: ", 13);
  for (int position = 1; position <= 4; ++position) {
    writer.writeField(" " + std::to_string(position) + ": ", 4);
    writer.writeField(numberText(startCount(census, group, position)), 4);
  }
  // "DEATHMATCH STARTS: " spans two fields on purpose: the split is the layout.
  writer.writeField(" DEATHMATCH STAR", 16);
  writer.writeField("TS: ", 4);
  writer.writeField(numberText(startCount(census, group, 5)), 4);
  writer.endLine();

  for (const CountedRow& counted : countedRows()) {
    writer.writeText(counted.name);
    writer.endLine();
    writeFileHeadingLine(writer, counted.row);
    writer.endLine();
    for (const CatalogueSlot& slot : ThingCatalogue::slots(counted.row)) {
      writeCountField(writer, census.count(group, slot), fileWidthOf(slot));
    }
    writer.endLine();
  }

  writer.writeField("KEYS :", 6);
  writer.writeText(keyLetters(census, group));
  writer.endLine();
}

void showConsoleBlock(Dialogue& dialogue, const wadtools::WadContext& context, const ExaminationOptions& options,
                      const ThingCensus& census, int group) {
  dialogue.say(playerMarkers(options) + wadtools::cutName(context.displayName));
  showMapLines(dialogue, context.marker);
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (includesClass(options.classChoice, playerClass)) {
      dialogue.say("SKILL:  " + std::string(skillName(group, playerClass)));
    }
  }

  dialogue.say("STARTS");
  std::string starts = " COOP STARTS: 1: " + printedNumber(startCount(census, group, 1));
  for (int position = 2; position <= 4; ++position) {
    starts += " " + std::to_string(position) + ": " + printedNumber(startCount(census, group, position));
  }
  starts += " DEATHMATCH STARTS : " + printedNumber(startCount(census, group, 5));
  dialogue.say(starts);

  for (const CountedRow& counted : countedRows()) {
    dialogue.say(counted.name);
    dialogue.say(headingLine(counted.row));
    showCountLine(dialogue, census, group, counted.row);
  }

  dialogue.say("KEYS:" + keyLetters(census, group));
}

void writeTotalsLine(ReportWriter& writer, const ExaminationOptions& options, const ThingCensus& census,
                     int group) {
  writer.writeField("HEALTH IN % =", 13);
  writer.writeField(" ", 1);
  writer.writeField(numberText(census.health(group)), 7);
  writer.writeField("", 4);
  writer.writeField("ARMOR #", 7);
  writer.writeField(" ", 1);
  writer.writeField(numberText(census.armor(group, options.myClass)), 7);
  writer.endLine();
}

}  // namespace

void ThingsSection::write(Dialogue& dialogue, wadtools::WadContext& context, const ExaminationOptions& options,
                          ThingCensus& census, ReportWriter& writer, const std::string& textFile) {
  writer.open(textFile);
  dialogue.say("");
  dialogue.say("");
  if (context.firstMap) {
    writer.endParagraph();
    writer.endLine();
  }
  context.firstMap = false;
  writer.endLine();
  SkillGroups chosen = SkillGroups::chosenBy(options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (chosen.has(group)) {
      writeFileBlock(writer, context, options, census, group);
      showConsoleBlock(dialogue, context, options, census, group);
      writeTotalsLine(writer, options, census, group);
    }
    census.resetGroup(group);
  }
  writer.close();
}

}  // namespace census
