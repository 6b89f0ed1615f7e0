/*
 * Turns the values of a map's census into console text. The append functions add to a caller's
 * string, so that several lines can be shown as one block, and the show functions build such a
 * string and hand it to the dialogue. Count lines and heading lines both go through the
 * catalogue's slots, which keeps their order the same.
 */
#include "census/census_screen.h"

#include <array>

#include "census/examination_options.h"
#include "census/skill_groups.h"
#include "console/dialogue.h"
#include "wad/map_marker.h"
#include "text/number_text.h"

namespace census {

namespace {

struct ConsoleColumn {
  int start = 1;
  size_t width = 4;
};

// Slot positions count from 1. In ITEMS, position 20 starts at column 3 * 20 - 2 = 58 and the slot
// after it at 61; in the other rows position 2 starts at 4 * 2 - 3 = 5.
ConsoleColumn columnOf(const CatalogueSlot& slot) {
  if (slot.row == CatalogueRow::items) {
    if (slot.position <= 20) return {3 * slot.position - 2, 3};
    return {61, 4};
  }
  return {4 * slot.position - 3, 4};
}

constexpr CountedRow kCountedRows[] = {{CatalogueRow::monsters, "MONSTERS"},
                                       {CatalogueRow::ammo, "AMMO"},
                                       {CatalogueRow::other, "OTHER"},
                                       {CatalogueRow::items, "ITEMS"}};

}  // namespace

std::span<const CountedRow> countedRows() { return kCountedRows; }

// The reference stays good for the rest of the program because the lines are static. A row's enum
// value is its index, so it must stay below kCatalogueRows.size().
const std::string& headingLine(CatalogueRow row) {
  // Built once from the catalogue.
  static const std::array<std::string, kCatalogueRows.size()> lines = [] {
    std::array<std::string, kCatalogueRows.size()> built;
    for (CatalogueRow r : kCatalogueRows) {
      for (const CatalogueSlot& slot : ThingCatalogue::slots(r)) {
        built[static_cast<size_t>(r)] += ' ';
        built[static_cast<size_t>(r)] += slot.heading;
      }
    }
    return built;
  }();
  return lines[static_cast<size_t>(row)];
}

// The text is a view into the local buffer, so it has to be copied into a string before returning.
// With a count of 2, 1234 gives "34".
std::string lastCharacters(int64_t value, size_t count) {
  text::NumberBuffer buffer;
  std::string_view text = text::numberTextIn(buffer, value);
  return std::string(text.size() > count ? text.substr(text.size() - count) : text);
}

void appendCountLine(std::string& out, const ThingCensus& census, int group, CatalogueRow row) {
  // Where this line starts in `out`: the columns count from there.
  const size_t lineStart = out.size();
  for (const CatalogueSlot& slot : ThingCatalogue::slots(row)) {
    ConsoleColumn column = columnOf(slot);
    // Pads from the present end to the slot's start: after two characters in column 1, a slot at
    // column 5 gets 4 - 2 = 2 blanks. The subtraction is unsigned, so slots must come in rising
    // column order and stay within their width, or it would wrap to a huge count.
    out.append(lineStart + static_cast<size_t>(column.start - 1) - out.size(), ' ');
    // A wide number keeps its last digits, so it never runs into the next column.
    text::NumberBuffer buffer;
    std::string_view text = text::numberTextIn(buffer, census.count(group, slot));
    out.append(text.size() > column.width ? text.substr(text.size() - column.width) : text);
  }
  out += '\n';
}

void showCountLine(console::Dialogue& dialogue, const ThingCensus& census, int group, CatalogueRow row) {
  std::string line;
  appendCountLine(line, census, group, row);
  dialogue.sayMade(line);
}

void appendMapLines(std::string& out, const wad::MapMarker& marker) {
  if (marker.episode > 0) {
    out += 'E';
    out += lastCharacters(marker.episode, 1);
    out += 'M';
    out += lastCharacters(marker.mission, 1);
    out += '\n';
  }
  // Numbers below 10 need the added zero: 7 gives MAP07 and 12 gives MAP12. Above 99 only the last
  // two digits remain, so 123 gives MAP23; zero or less gives no line.
  if (marker.mapNumber > 0 && marker.mapNumber < 10) {
    out += "MAP0";
    out += lastCharacters(marker.mapNumber, 1);
    out += '\n';
  } else if (marker.mapNumber > 9) {
    out += "MAP";
    out += lastCharacters(marker.mapNumber, 2);
    out += '\n';
  }
}

void showMapLines(console::Dialogue& dialogue, const wad::MapMarker& marker) {
  std::string lines;
  appendMapLines(lines, marker);
  // A marker with neither number shows nothing, not even an empty line.
  if (!lines.empty()) dialogue.sayMade(lines);
}

void appendKeyLetters(std::string& out, const ThingCensus& census, int group) {
  for (const CatalogueSlot& slot : ThingCatalogue::slots(CatalogueRow::keys)) {
    if (census.count(group, slot) > 0) {
      out += ' ';
      out += slot.heading;
    }
  }
}

std::string keyLetters(const ThingCensus& census, int group) {
  std::string letters;
  appendKeyLetters(letters, census, group);
  return letters;
}

// Goes through the classes in number order, so choice 5 names the fighter's skill and then the
// mage's. A choice out of range gives an empty string.
std::string skillNames(int group, int classChoice) {
  std::string names;
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (!includesClass(classChoice, playerClass)) continue;
    if (!names.empty()) names += ", ";
    names += skillName(group, playerClass);
  }
  return names;
}

}  // namespace census
