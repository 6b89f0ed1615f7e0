#include "census/count_line.h"

#include <string>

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

}  // namespace

void showCountLine(wadtools::Dialogue& dialogue, const ThingCensus& census, int group, CatalogueRow row) {
  for (const CatalogueSlot& slot : ThingCatalogue::slots(row)) {
    ConsoleColumn column = columnOf(slot);
    std::string text = wadtools::numberText(census.count(group, slot));
    // A wide number keeps its last digits, so it never runs into the next column.
    if (text.size() > column.width) text = text.substr(text.size() - column.width);
    dialogue.tabTo(column.start);
    dialogue.sayInline(text);
  }
  dialogue.say("");
}

}  // namespace census
