#pragma once

#include <span>
#include <string>
#include <string_view>

#include "census/thing_catalogue.h"
#include "census/thing_census.h"
#include "console/dialogue.h"
#include "wad/map_marker.h"

// The console pieces of a map's things census, shared by MAPCENSUS's screen
// block and MAPSCOUT's map page.
namespace census {

// A row shown as its name, its heading line and its count line.
struct CountedRow {
  CatalogueRow row;
  std::string_view name;
};

// MONSTERS, AMMO, OTHER and ITEMS, in the order they are shown.
std::span<const CountedRow> countedRows();

// The slot headings of a row, each after a blank.
const std::string& headingLine(CatalogueRow row);

// The counts of a row on one console line, each under its heading: columns
// 1, 5, … 73 four wide; for ITEMS 1, 4, … 58 three wide and XMR at 61 four
// wide. A slot shows the last characters of its number that fit.
void showCountLine(console::Dialogue& dialogue, const ThingCensus& census, int group, CatalogueRow row);
// The same line, ended by '\n', appended to a block of made lines (Dialogue::sayMade).
void appendCountLine(std::string& out, const ThingCensus& census, int group, CatalogueRow row);

// The episode line ("E2M3") and the map line ("MAP07"), each only when the
// marker holds its number.
void showMapLines(console::Dialogue& dialogue, const wad::MapMarker& marker);
// The same lines, each ended by '\n', appended to a block of made lines.
void appendMapLines(std::string& out, const wad::MapMarker& marker);

// " S F": a blank and the letter of every key present in the group.
std::string keyLetters(const ThingCensus& census, int group);
void appendKeyLetters(std::string& out, const ThingCensus& census, int group);

// The group's skill names of the chosen classes, F, C, M in turn, between ", ".
std::string skillNames(int group, int classChoice);

// The last `count` characters of a number's text.
std::string lastCharacters(int64_t value, size_t count);

}  // namespace census
