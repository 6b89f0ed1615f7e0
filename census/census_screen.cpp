#include "census/census_screen.h"

#include <array>

#include "census/examination_options.h"
#include "census/skill_groups.h"
#include "wadtools/dialogue.h"
#include "wadtools/map_marker.h"
#include "wadtools/number_text.h"

namespace census {

namespace {

struct ConsoleColumn {
  int start = 1;
  size_t width = 4;
};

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

std::string lastCharacters(int64_t value, size_t count) {
  std::string text = wadtools::numberText(value);
  return text.size() > count ? text.substr(text.size() - count) : text;
}

void showCountLine(wadtools::Dialogue& dialogue, const ThingCensus& census, int group, CatalogueRow row) {
  for (const CatalogueSlot& slot : ThingCatalogue::slots(row)) {
    ConsoleColumn column = columnOf(slot);
    dialogue.tabTo(column.start);
    // A wide number keeps its last digits, so it never runs into the next column.
    dialogue.sayInline(lastCharacters(census.count(group, slot), column.width));
  }
  dialogue.say("");
}

void showMapLines(wadtools::Dialogue& dialogue, const wadtools::MapMarker& marker) {
  if (marker.episode > 0) {
    dialogue.say("E" + lastCharacters(marker.episode, 1) + "M" + lastCharacters(marker.mission, 1));
  }
  if (marker.mapNumber > 0 && marker.mapNumber < 10) {
    dialogue.say("MAP0" + lastCharacters(marker.mapNumber, 1));
  } else if (marker.mapNumber > 9) {
    dialogue.say("MAP" + lastCharacters(marker.mapNumber, 2));
  }
}

std::string keyLetters(const ThingCensus& census, int group) {
  std::string letters;
  for (const CatalogueSlot& slot : ThingCatalogue::slots(CatalogueRow::keys)) {
    if (census.count(group, slot) > 0) letters += " " + std::string(slot.heading);
  }
  return letters;
}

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
