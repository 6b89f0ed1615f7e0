// The report legend (docs/report.md) against the catalogue: every counted
// column has its row there, with the catalogue's type numbers and weights,
// so the legend cannot drift from what the census counts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "census/thing_catalogue.h"

namespace {

using census::CatalogueRow;
using census::CatalogueSlot;
namespace ThingCatalogue = census::ThingCatalogue;

// A file that cannot be opened gives no lines at all, which the test checks for before it looks up
// any row.
std::vector<std::string> legendLines() {
  std::ifstream file(std::string(WADTOOLS_SOURCE_DIR) + "/docs/report.md");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The cells of a Markdown table row "| a | b |", trimmed.
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  // Skipping the leading bar avoids an empty first cell, and getline yields nothing after the
  // closing bar: "| a | b |" gives two cells. The row must not be empty.
  std::stringstream stream(row.substr(1));
  for (std::string cell; std::getline(stream, cell, '|');) {
    size_t first = cell.find_first_not_of(' ');
    size_t last = cell.find_last_not_of(' ');
    // A blank cell stays as an empty string, so the cells after it keep their index.
    out.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  return out;
}

// Must match the legend's spelling exactly: one number, or two joined by a comma and a blank.
std::string typesText(const CatalogueSlot& slot) {
  std::string text = std::to_string(slot.types[0]);
  if (slot.typeCount == 2) text += ", " + std::to_string(slot.types[1]);
  return text;
}

// The weights cells as the OTHER table writes them: blank for none.
std::string healthText(const CatalogueSlot& slot) {
  int health = ThingCatalogue::healthWeight(slot);
  return health == 0 ? "" : std::to_string(health);
}

// Class 0 alone decides whether the cell is blank; otherwise the weights of classes 0, 1 and 2
// follow in that order, parted by " / ".
std::string armorText(const CatalogueSlot& slot) {
  if (ThingCatalogue::armorWeight(slot, 0) == 0) return "";
  return std::to_string(ThingCatalogue::armorWeight(slot, 0)) + " / " +
         std::to_string(ThingCatalogue::armorWeight(slot, 1)) + " / " +
         std::to_string(ThingCatalogue::armorWeight(slot, 2));
}

// Runs from the catalogue to the document, so a legend row for a heading the catalogue lacks goes
// unnoticed. The starts row is not among those checked.
TEST(CatalogueLegend, EveryColumnHasItsRowWithTypesAndWeights) {
  const std::vector<std::string> lines = legendLines();
  ASSERT_FALSE(lines.empty()) << "docs/report.md not found under " << WADTOOLS_SOURCE_DIR;
  for (CatalogueRow row : {CatalogueRow::monsters, CatalogueRow::ammo, CatalogueRow::other, CatalogueRow::items,
                           CatalogueRow::keys}) {
    for (const CatalogueSlot& slot : ThingCatalogue::slots(row)) {
      // With a bar on both sides the heading must fill the whole first cell, so a longer name
      // beginning with it does not match.
      const std::string prefix = "| " + std::string(slot.heading) + " | ";
      std::vector<std::vector<std::string>> rows;
      for (const std::string& line : lines) {
        if (line.starts_with(prefix)) rows.push_back(cells(line));
      }
      // Exactly one: a missing row and a repeated one both fail, and rows[0] is read only after
      // this.
      ASSERT_EQ(rows.size(), 1u) << "legend rows for " << slot.heading;
      const std::vector<std::string>& found = rows[0];
      ASSERT_GE(found.size(), 3u) << slot.heading;
      EXPECT_EQ(found[1], typesText(slot)) << slot.heading;
      EXPECT_FALSE(found[2].empty()) << slot.heading << " has no meaning in the legend";
      // Only this row's table has the two weight columns, which makes five cells instead of at
      // least three.
      if (row == CatalogueRow::other) {
        ASSERT_EQ(found.size(), 5u) << slot.heading;
        EXPECT_EQ(found[3], healthText(slot)) << slot.heading;
        EXPECT_EQ(found[4], armorText(slot)) << slot.heading;
      }
    }
  }
}

}  // namespace
