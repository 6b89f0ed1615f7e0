/*
 * Renders a WAD census as CSV, with one row for each map and chosen skill group. A single table of
 * columns pairs each heading with a function that draws its value from a RowSource. The header,
 * both row functions and the column count all walk that table, so headings and values stay in step
 * when a column is added or moved. Every name and value passes through csvField before it joins a
 * line.
 */
#include "rendering/census_csv.h"

#include <functional>
#include <vector>

#include "census/option_names.h"
#include "census/skill_groups.h"
#include "census/census_screen.h"
#include "census/thing_catalogue.h"

namespace rendering {

namespace {

// What one row stands for: a section of a WAD, seen for one skill group.
struct RowSource {
  // Both are references: a RowSource is made for one row and must not outlive the census it points
  // into.
  const census::WadCensus& wad;
  const census::MapCensus& map;
  int group;
};

struct Column {
  std::string name;
  std::function<std::string(const RowSource&)> value;
};

template <typename T>
std::string number(T value) {
  return std::to_string(value);
}

// An absent value becomes an empty field, which keeps it apart from a counted 0.
template <typename T>
std::string numberOrEmpty(const std::optional<T>& value) {
  return value ? std::to_string(*value) : std::string();
}

// `position` indexes the starts row of the catalogue unchecked. The columns use 0 to 3 for the
// cooperative starts and 4 for deathmatch, so that row needs at least five slots in this order.
uint32_t startCount(const RowSource& row, size_t position) {
  return row.map.things.count(row.group, census::ThingCatalogue::slots(census::CatalogueRow::starts)[position]);
}

// Goes through the keys by number, from 1, so the letters come in key order whatever the order of
// the doors. The first character of each key's text is dropped, and each key appears at most once.
std::string lockedKeyLetters(const census::LineCensus& lines) {
  std::string letters;
  for (int key = 1; key <= census::kKeyCount; ++key) {
    if (lines.lockedKeys[static_cast<size_t>(key)]) letters += census::keyText(key).substr(1);
  }
  return letters;
}

// The columns in order, built once.
const std::vector<Column>& columns() {
  // A function-local static is initialised at the first call only, even with several threads, and
  // is then read without change.
  static const std::vector<Column> built = [] {
    std::vector<Column> c;
    c.push_back({"file", [](const RowSource& r) { return r.wad.path; }});
    c.push_back({"wad", [](const RowSource& r) { return r.wad.displayName; }});
    c.push_back({"section", [](const RowSource& r) { return number(r.map.section); }});
    c.push_back({"map", [](const RowSource& r) { return census::mapLabel(r.map.marker); }});
    c.push_back({"episode", [](const RowSource& r) { return number(r.map.marker.episode); }});
    c.push_back({"mission", [](const RowSource& r) { return number(r.map.marker.mission); }});
    c.push_back({"map_number", [](const RowSource& r) { return number(r.map.marker.mapNumber); }});
    c.push_back({"mode", [](const RowSource& r) { return std::string(census::modeName(r.wad.options.playerMode)); }});
    c.push_back({"classes", [](const RowSource& r) { return census::classLetters(r.wad.options.classChoice); }});
    c.push_back({"own_class", [](const RowSource& r) { return std::string(census::classLetter(r.wad.options.myClass)); }});
    c.push_back({"skill_choice", [](const RowSource& r) { return number(r.wad.options.skillChoice); }});
    c.push_back({"group", [](const RowSource& r) { return number(r.group); }});
    c.push_back({"skill_names", [](const RowSource& r) { return census::skillNames(r.group, r.wad.options.classChoice); }});
    for (size_t position = 0; position < 4; ++position) {
      // Captures the position by value, because the loop variable is gone when the function is
      // called. Position 0 yields the heading coop_start_1.
      c.push_back({"coop_start_" + std::to_string(position + 1),
                   [position](const RowSource& r) { return number(startCount(r, position)); }});
    }
    c.push_back({"deathmatch_starts", [](const RowSource& r) { return number(startCount(r, 4)); }});
    for (census::CatalogueRow row : {census::CatalogueRow::monsters, census::CatalogueRow::ammo, census::CatalogueRow::other, census::CatalogueRow::items}) {
      for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) {
        // The function keeps a reference to the slot itself, so the catalogue's slots must stay in
        // place as long as this table, which lasts until the program ends. Headings come from the
        // catalogue too: a slot added there adds a column here.
        c.push_back({std::string(slot.heading),
                     [&slot](const RowSource& r) { return number(r.map.things.count(r.group, slot)); }});
      }
    }
    c.push_back({"keys", [](const RowSource& r) {
                   std::string letters;
                   for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(census::CatalogueRow::keys)) {
                     // Presence counts, not quantity: two copies of a key in this group still add
                     // its heading once.
                     if (r.map.things.count(r.group, slot) > 0) letters += slot.heading;
                   }
                   return letters;
                 }});
    c.push_back({"health", [](const RowSource& r) { return number(r.map.things.health(r.group)); }});
    c.push_back({"armor", [](const RowSource& r) {
                   return number(r.map.things.armor(r.group, r.wad.options.myClass));
                 }});
    // Makes a column function from a pointer to a LineCensus counter. Where the map has no line
    // census the field is empty, so a 0 means the lines were counted and none matched.
    auto lineValue = [](uint32_t census::LineCensus::*field) {
      return [field](const RowSource& r) { return r.map.lines ? number((*r.map.lines).*field) : std::string(); };
    };
    c.push_back({"exits", lineValue(&census::LineCensus::exits)});
    c.push_back({"ends", lineValue(&census::LineCensus::ends)});
    c.push_back({"crushers", lineValue(&census::LineCensus::crushers)});
    c.push_back({"teleporters", lineValue(&census::LineCensus::teleporters)});
    c.push_back({"locked_door_keys", [](const RowSource& r) {
                   return r.map.lines ? lockedKeyLetters(*r.map.lines) : std::string();
                 }});
    c.push_back({"movers", [](const RowSource& r) { return numberOrEmpty(r.map.movers); }});
    c.push_back({"reject_size", [](const RowSource& r) { return numberOrEmpty(r.map.rejectSize); }});
    c.push_back({"wad_has_mapinfo", [](const RowSource& r) { return std::string(r.wad.hasMapinfo ? "true" : "false"); }});
    c.push_back({"not_hexen_maps", [](const RowSource& r) {
                   std::string labels;
                   // The blank goes before each label but the first, so two labels A and B give "A
                   // B" with none trailing.
                   for (const std::string& label : r.wad.notHexenMaps) labels += (labels.empty() ? "" : " ") + label;
                   return labels;
                 }});
    c.push_back({"marker", [](const RowSource& r) { return r.map.marker.name; }});
    c.push_back({"unknown_things", [](const RowSource& r) { return number(r.map.things.unknownTotal(r.group)); }});
    return c;
  }();
  return built;
}

}  // namespace

// Quotes only a field holding a comma, a quote or a line end, and doubles the quotes inside: a,"b"
// becomes "a,""b""". Other text, the empty string included, passes unchanged.
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string censusCsvHeader() {
  std::string line;
  for (const Column& column : columns()) {
    if (!line.empty()) line += ',';
    line += csvField(column.name);
  }
  return line + '\n';
}

std::string censusCsvRows(const census::WadCensus& wad) {
  std::string rows;
  census::SkillGroups chosen = census::SkillGroups::chosenBy(wad.options.skillChoice);
  for (const census::MapCensus& map : wad.maps) {
    for (int group = 1; group <= 3; ++group) {
      // Groups run from 1 to 3 and those not chosen give no row: two maps with two chosen groups
      // make four rows. A WAD without maps gives an empty string.
      if (!chosen.has(group)) continue;
      RowSource source{wad, map, group};
      // A flag is needed because `rows` already holds the earlier rows, so its being empty cannot
      // mark the first field.
      bool first = true;
      for (const Column& column : columns()) {
        if (!first) rows += ',';
        first = false;
        rows += csvField(column.value(source));
      }
      rows += '\n';
    }
  }
  return rows;
}

// Gives one row without the line end that censusCsvRows adds. The group is used as passed, without
// a look at the WAD's skill choice.
std::string censusCsvRow(const census::WadCensus& wad, const census::MapCensus& map, int group) {
  RowSource source{wad, map, group};
  std::string row;
  for (const Column& column : columns()) {
    // The row is still empty after an empty first field, so the column's address is compared as
    // well; otherwise the second field would lose its comma and the row would be one field short.
    if (!row.empty() || &column != &columns().front()) row += ',';
    row += csvField(column.value(source));
  }
  return row;
}

size_t censusCsvColumnCount() { return columns().size(); }

}  // namespace rendering
