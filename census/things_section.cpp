#include "census/things_section.h"

#include <cstring>
#include <span>
#include <string_view>

#include "census/census_screen.h"
#include "census/skill_groups.h"
#include "census/thing_catalogue.h"
#include "console/dialogue.h"
#include "text/name_checks.h"
#include "text/name_cut.h"
#include "text/number_text.h"
#include "wad/wad_context.h"

namespace census {

namespace {

using text::appendNumberField;
using console::Dialogue;
using platform::ReportWriter;

// The last digit of a number's text ("0" for 0).
char lastDigit(int64_t value) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return static_cast<char>('0' + magnitude % 10);
}

uint32_t startCount(const ThingCensus& census, int group, int position) {
  return census.count(group, ThingCatalogue::slots(CatalogueRow::starts)[static_cast<size_t>(position - 1)]);
}

size_t fileWidthOf(const CatalogueSlot& slot) {
  return slot.row == CatalogueRow::items && slot.position <= 20 ? 3 : 4;
}

// The count fields of a row, three or four wide; counts too wide for their
// field show as pluses. Written in place: a census's file holds some hundred
// thousand of them.
void appendCountFields(std::string& out, const ThingCensus& census, int group, CatalogueRow row) {
  static_assert(text::kSmallFieldValues >= 1000, "a count that fits four bytes has a small field");
  const std::span<const CatalogueSlot> slots = ThingCatalogue::slots(row);
  const size_t start = out.size();
  out.resize(start + 4 * slots.size());
  char* at = out.data() + start;
  for (const CatalogueSlot& slot : slots) {
    const uint32_t count = census.count(group, slot);
    const size_t width = fileWidthOf(slot);
    // Four bytes each time, the room of every field; a three-wide one's fourth is written over or cut.
    std::memcpy(at, count >= (width == 3 ? 100u : 1000u) ? " +++" : text::smallNumberField(count), 4);
    at += width;
  }
  out.resize(static_cast<size_t>(at - out.data()));
}

void appendMapLabel(std::string& out, const wad::MapMarker& marker) {
  if (lastDigit(marker.episode) != '0') {
    out += " E";
    out += lastDigit(marker.episode);
    out += 'M';
    out += lastDigit(marker.mission);
  }
  if (marker.mapNumber != 0) {
    text::NumberBuffer buffer;
    std::string_view number = text::numberTextIn(buffer, marker.mapNumber);
    out += " MAP";
    out += marker.mapNumber > 9 ? number[1] : '0';
    out += lastDigit(marker.mapNumber);
  }
  out += "\r\n";
}

// The block of one group as the file holds it, built whole and handed to the
// writer at once.
void appendFileBlock(std::string& out, const wad::WadContext& context, const ExaminationOptions& options,
                     const ThingCensus& census, int group) {
  out += "\r\n";
  out += playerMarkers(options);
  out += text::withoutLineBreaks(context.displayName);
  out += "\r\n";
  appendMapLabel(out, context.marker);

  out += "SKILL: ";
  out += skillNames(group, options.classChoice);
  out += "\r\n";

  // The starts are cut to their field like any text, without the plus form.
  out += "COOP STARTS: ";
  for (int position = 1; position <= 4; ++position) {
    out += ' ';
    out += static_cast<char>('0' + position);
    out += ": ";
    appendNumberField(out, startCount(census, group, position), 4);
  }
  // Two fields of the layout, " DEATHMATCH STAR" and "TS: ", in one piece.
  out += " DEATHMATCH STARTS: ";
  appendNumberField(out, startCount(census, group, 5), 4);
  out += "\r\n";

  for (const CountedRow& counted : countedRows()) {
    out += counted.name;
    out += "\r\n";
    // In the file the heading lines of the four-wide rows end in one more blank.
    out += headingLine(counted.row);
    if (counted.row != CatalogueRow::items) out += ' ';
    out += "\r\n";
    appendCountFields(out, census, group, counted.row);
    out += "\r\n";
  }

  out += "KEYS :";
  appendKeyLetters(out, census, group);
  out += "\r\n";
}

void appendPrintedNumber(std::string& out, int64_t value) {
  text::NumberBuffer buffer;
  out += text::numberTextIn(buffer, value);
  out += ' ';
}

// All of the console block but its first line, which holds the WAD's name.
void appendConsoleLines(std::string& out, const wad::WadContext& context, const ExaminationOptions& options,
                        const ThingCensus& census, int group) {
  appendMapLines(out, context.marker);
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (includesClass(options.classChoice, playerClass)) {
      out += "SKILL:  ";
      out += skillName(group, playerClass);
      out += '\n';
    }
  }

  out += "STARTS\n COOP STARTS: 1: ";
  appendPrintedNumber(out, startCount(census, group, 1));
  for (int position = 2; position <= 4; ++position) {
    out += ' ';
    out += static_cast<char>('0' + position);
    out += ": ";
    appendPrintedNumber(out, startCount(census, group, position));
  }
  out += " DEATHMATCH STARTS : ";
  appendPrintedNumber(out, startCount(census, group, 5));
  out += '\n';

  for (const CountedRow& counted : countedRows()) {
    out += counted.name;
    out += '\n';
    out += headingLine(counted.row);
    out += '\n';
    appendCountLine(out, census, group, counted.row);
  }

  out += "KEYS:";
  appendKeyLetters(out, census, group);
  out += '\n';
}

void appendTotalsLine(std::string& out, const ExaminationOptions& options, const ThingCensus& census, int group) {
  out += "HEALTH IN % = ";
  appendNumberField(out, census.health(group), 7);
  out += "    ARMOR # ";
  appendNumberField(out, census.armor(group, options.myClass), 7);
  out += "\r\n";
}

// Kept between sections, so a block costs no allocation once it has grown.
std::string& blockBuffer() {
  thread_local std::string buffer;
  buffer.clear();
  return buffer;
}

}  // namespace

void ThingsSection::write(Dialogue& dialogue, wad::WadContext& context, const ExaminationOptions& options,
                          ThingCensus& census, ReportWriter& writer, const std::string& textFile) {
  writer.open(textFile);
  // A run that shows nothing builds only the file's lines.
  const bool screen = !dialogue.showsNothing();
  if (screen) {
    dialogue.say("");
    dialogue.say("");
  }
  if (context.firstMap) {
    writer.endParagraph();
    writer.endLine();
  }
  context.firstMap = false;
  writer.endLine();
  SkillGroups chosen = SkillGroups::chosenBy(options.skillChoice);
  // The name line is the only one that needs the screen filter.
  const std::string nameLine = screen ? playerMarkers(options) + text::cutName(context.displayName) : std::string();
  for (int group = 1; group <= 3; ++group) {
    if (chosen.has(group)) {
      std::string& block = blockBuffer();
      appendFileBlock(block, context, options, census, group);
      writer.writeText(block);
      block.clear();
      if (screen) {
        dialogue.say(nameLine);
        appendConsoleLines(block, context, options, census, group);
        dialogue.sayMade(block);
        block.clear();
      }
      appendTotalsLine(block, options, census, group);
      writer.writeText(block);
    }
    census.resetGroup(group);
  }
  writer.close();
}

}  // namespace census
