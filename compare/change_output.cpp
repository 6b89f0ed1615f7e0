/*
 * Renders a list of changes as text lines with totals, as JSON lines or as CSV rows. The text form
 * joins neighbouring value changes of one section, group and level, while JSON and CSV keep one
 * record per change. CSV rows are filled from the JSON objects, so a field added to one form has
 * to be added to the column list for the other. Joining and counting look only at the next change,
 * so the changes of a section must stand side by side in the list.
 */
#include "compare/change_output.h"

#include <nlohmann/json.hpp>

#include "rendering/census_csv.h"

namespace compare {

namespace {

using Json = nlohmann::ordered_json;

bool sameSection(const Change& a, const Change& b) {
  return a.wad == b.wad && a.marker == b.marker && a.section == b.section;
}

// The line a change belongs to: its section, and its group or level.
bool sameLine(const Change& a, const Change& b) {
  // Two empty groups or levels compare equal, so a section's own values share one line. Layout,
  // added and removed entries never join.
  return a.kind == ChangeKind::change && b.kind == ChangeKind::change && sameSection(a, b) && a.group == b.group &&
         a.level == b.level;
}

std::string valueChangeText(const Change& change) {
  std::string text = change.label + " " + valueText(change.before) + " -> " + valueText(change.after);
  // A named value gets no difference, and the brackets are left out whenever the difference text
  // is empty.
  std::string difference = change.named ? std::string() : differenceText(change.before, change.after);
  if (!difference.empty()) text += " (" + difference + ")";
  return text;
}

// Keeps the type of the value: a count becomes a number, a yes or no a JSON boolean, and a value
// holding none of the three types null.
Json valueJson(const Value& value) {
  if (const int64_t* count = std::get_if<int64_t>(&value)) return *count;
  if (const bool* yes = std::get_if<bool>(&value)) return *yes;
  if (const std::string* letters = std::get_if<std::string>(&value)) return *letters;
  return nullptr;
}

template <typename T>
Json optionalJson(const std::optional<T>& value) {
  // An absent group or level is written as null, so the key is still there in each value change.
  return value ? Json(*value) : Json(nullptr);
}

std::string_view kindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::change:
      return "change";
    case ChangeKind::layout:
      return "layout";
    case ChangeKind::added:
      return "added";
    case ChangeKind::removed:
      // Leaves the switch for the last return, which also gives a result for a value outside the
      // enumerators.
      break;
  }
  return "removed";
}

// The keys depend on the kind: added and removed entries carry only the first four. The ordered
// JSON type writes them in the order they are set here.
Json changeJson(const Change& change) {
  Json object;
  object["kind"] = kindName(change.kind);
  object["wad"] = change.wad;
  object["marker"] = change.marker;
  object["section"] = change.section;
  if (change.kind == ChangeKind::change) {
    object["group"] = optionalJson(change.group);
    object["level"] = optionalJson(change.level);
    object["field"] = change.field;
    object["old"] = valueJson(change.before);
    object["new"] = valueJson(change.after);
  } else if (change.kind == ChangeKind::layout) {
    object["things_added"] = change.thingsAdded;
    object["things_removed"] = change.thingsRemoved;
    object["lines_changed"] = change.linesChanged;
  }
  return object;
}

// Each name must equal a key set in changeJson; a misspelt one would give an empty column and no
// error.
constexpr const char* kCsvColumns[] = {"kind",  "wad", "marker", "section",      "group",          "level",
                                       "field", "old", "new",    "things_added", "things_removed", "lines_changed"};

std::string csvValue(const Json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return rendering::csvField(value.get<std::string>());
  // Only numbers and booleans get this far, and their JSON form needs no CSV quoting.
  return value.dump();
}

}  // namespace

std::string sectionLabel(const std::string& marker, int section) {
  std::string label = marker.empty() ? "NO MARKER" : marker;
  if (section > 1) label += " SECTION " + std::to_string(section);
  return label;
}

std::vector<ChangeLine> changeLines(const std::vector<Change>& changes, bool withWad) {
  std::vector<ChangeLine> lines;
  for (size_t i = 0; i < changes.size(); ++i) {
    const Change& change = changes[i];
    // Saved before the joining loop moves i, so the line points at the first of its changes.
    const size_t first = i;
    std::string line = (withWad ? change.wad + " " : std::string()) + sectionLabel(change.marker, change.section);
    switch (change.kind) {
      case ChangeKind::added:
        line += ": ADDED";
        break;
      case ChangeKind::removed:
        line += ": REMOVED";
        break;
      case ChangeKind::layout:
        line += ": " + std::to_string(change.thingsAdded) + " THINGS ADDED, " + std::to_string(change.thingsRemoved) +
                " REMOVED, " + std::to_string(change.linesChanged) + " LINES CHANGED";
        break;
      case ChangeKind::change:
        if (change.group) line += " SKILL " + std::to_string(*change.group);
        if (change.level) line += " LEVEL " + std::to_string(*change.level);
        // Following changes of the same line are taken in by advancing i itself: if changes 4, 5
        // and 6 belong together, the line holds all three, its first is 4 and the outer loop goes
        // on at 7.
        line += ": " + valueChangeText(change);
        while (i + 1 < changes.size() && sameLine(change, changes[i + 1])) line += ", " + valueChangeText(changes[++i]);
        break;
    }
    lines.push_back({std::move(line), first});
  }
  return lines;
}

std::string changeTotals(const std::vector<Change>& changes) {
  size_t changed = 0, added = 0, removed = 0;
  for (size_t i = 0; i < changes.size(); ++i) {
    const Change& change = changes[i];
    if (change.kind == ChangeKind::added) ++added;
    if (change.kind == ChangeKind::removed) ++removed;
    // A section counts once however many lines it has.
    const bool valueOrLayout = change.kind == ChangeKind::change || change.kind == ChangeKind::layout;
    // Counts at the last entry of a section's run: three value changes and a layout of MAP03 in a
    // row add 1, at the layout. An added or removed entry next also ends the run, as it would not
    // be counted here itself.
    if (valueOrLayout && (i + 1 == changes.size() || !sameSection(change, changes[i + 1]) ||
                          changes[i + 1].kind == ChangeKind::added || changes[i + 1].kind == ChangeKind::removed)) {
      ++changed;
    }
  }
  return std::to_string(changed) + " MAPS CHANGED, " + std::to_string(added) + " ADDED, " + std::to_string(removed) +
         " REMOVED";
}

std::string changeText(const std::vector<Change>& changes, bool withWad) {
  std::string text;
  for (const ChangeLine& line : changeLines(changes, withWad)) text += line.text + "\n";
  // With no changes the text is just the totals line, with three zeros.
  return text + changeTotals(changes) + "\n";
}

std::string changeJsonLines(const std::vector<Change>& changes) {
  std::string lines;
  // An indent of -1 keeps the object on one line. Bytes that are not valid UTF-8 are replaced,
  // where the default handler would throw and lose the whole output.
  for (const Change& change : changes) lines += changeJson(change).dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  return lines;
}

std::string changeCsv(const std::vector<Change>& changes) {
  std::string rows;
  for (const char* column : kCsvColumns) rows += std::string(rows.empty() ? "" : ",") + column;
  rows += "\n";
  for (const Change& change : changes) {
    Json object = changeJson(change);
    std::string row;
    bool first = true;
    for (const char* column : kCsvColumns) {
      if (!first) row += ',';
      first = false;
      // The comma is already written, so a key this kind lacks leaves an empty field and each row
      // keeps its twelve columns.
      if (object.contains(column)) row += csvValue(object[column]);
    }
    rows += row + "\n";
  }
  return rows;
}

}  // namespace compare
