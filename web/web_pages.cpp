/*
 * Builds the HTML of a map census: a page for each input file and an index that links to them. The
 * helpers append to one growing string in page order, from WAD to map to skill group to table, and
 * the two functions at the end join their output between pageStart() and the closing tags. Both
 * pages take their anchors from mapAnchor(), so that links from the index meet the sections they
 * name. The embedded scripts find their elements by the class names, ids and data attributes
 * written here, so a change to one side needs the same change on the other.
 */
#include "web/web_pages.h"

#include <set>
#include <string_view>

#include "balance/level_balance.h"
#include "pictures/picture_texts.h"

namespace web {

namespace {

using Json = nlohmann::ordered_json;
using pictures::htmlEscaped;

// One style for both pages: names wrap rather than run out of their boxes,
// colours of 4.5:1 and more on white, a visible focus ring.
constexpr std::string_view kStyle = R"(<style>
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", Verdana, Arial, sans-serif; margin: 1em; color: #1e1e1e; background: #fff;
       line-height: 1.35; overflow-wrap: anywhere; }
a { color: #0645ad; }
a:focus, button:focus, input:focus { outline: 3px solid #1a4d8f; outline-offset: 2px; }
h1 { font-size: 1.5em; margin: 0.2em 0 0.4em; }
h2 { font-size: 1.2em; margin: 1.2em 0 0.4em; }
h3 { font-size: 1.05em; margin: 0.6em 0 0.3em; }
.muted { color: #555; }
.note { color: #a00000; }
.map { border-top: 1px solid #bbb; padding-top: 0.4em; margin-top: 1em; }
.switch { display: flex; flex-wrap: wrap; gap: 0.4em; margin: 0.4em 0; }
.switch button { font: inherit; color: #111; background: #eee; border: 1px solid #767676; border-radius: 4px;
                 padding: 0.25em 0.7em; cursor: pointer; max-width: 100%; white-space: normal; text-align: left; }
.switch button[aria-pressed="true"] { color: #fff; background: #1a4d8f; border-color: #1a4d8f; }
.group { display: flex; flex-wrap: wrap; gap: 1em; align-items: flex-start; }
.group[hidden] { display: none; }
.group figure { flex: 1 1 30em; min-width: 0; max-width: 75em; margin: 0; }
.group figure img { display: block; width: 100%; height: auto; border: 1px solid #ddd; }
.group figcaption { font-size: 0.9em; }
.tables { flex: 1 1 18em; min-width: 0; display: flex; flex-wrap: wrap; gap: 0 1.5em; }
.tables > div { flex: 1 1 14em; min-width: 0; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; margin-bottom: 0.6em; }
th, td { padding: 0.1em 0.3em; vertical-align: top; border-bottom: 1px solid #eee; }
th { text-align: left; font-weight: normal; color: #444; }
td { text-align: right; font-variant-numeric: tabular-nums; }
caption { text-align: left; font-weight: bold; padding: 0.2em 0; }
label { font-weight: bold; }
input[type=search] { font: inherit; width: 100%; max-width: 30em; padding: 0.3em; border: 1px solid #767676; }
.wad { margin-top: 1em; }
.wad ul { margin: 0.3em 0; padding-left: 1.2em; columns: 16em; }
.wad li { break-inside: avoid; }
[hidden] { display: none !important; }
</style>
)";

// The parts of an archive's or folder's page, one per WAD.
constexpr std::string_view kPartStyle = R"(<style>
.part { margin-top: 2em; }
.part > h2 { border-bottom: 2px solid #1a4d8f; padding-bottom: 0.2em; }
.parts { margin: 0.3em 0; padding-left: 1.2em; }
</style>
)";

// The skill switch: one group shown at a time, the first at the start.
// Without scripts every group stays shown.
constexpr std::string_view kSwitchScript = R"(<script>
document.querySelectorAll(".map").forEach(function (map) {
  var buttons = map.querySelectorAll(".switch button");
  function show(group) {
    buttons.forEach(function (b) { b.setAttribute("aria-pressed", String(b.dataset.group === group)); });
    map.querySelectorAll(".group").forEach(function (g) { g.hidden = g.dataset.group !== group; });
  }
  buttons.forEach(function (b) { b.addEventListener("click", function () { show(b.dataset.group); }); });
  if (buttons.length > 0) show(buttons[0].dataset.group);
});
</script>
)";

// Compares the typed text, trimmed and in lower case, with each map's data-search text. An empty
// text is found in every entry, so clearing the field brings all maps back, and the extra test
// keeps WADs without maps visible then. The files are handled after the WADs because they are
// hidden according to which WADs are still shown. The call at the end fills in the count when the
// page loads.
constexpr std::string_view kSearchScript = R"(<script>
(function () {
  var field = document.getElementById("search");
  var count = document.getElementById("count");
  function filter() {
    var text = field.value.trim().toLowerCase();
    var shown = 0;
    document.querySelectorAll(".wad").forEach(function (wad) {
      var any = false;
      wad.querySelectorAll("li[data-search]").forEach(function (li) {
        var hit = li.dataset.search.indexOf(text) >= 0;
        li.hidden = !hit;
        if (hit) { any = true; shown++; }
      });
      wad.hidden = !any && text !== "";
    });
    document.querySelectorAll(".file").forEach(function (file) {
      file.hidden = text !== "" && !file.querySelector('.wad:not([hidden])');
    });
    count.textContent = shown + (shown === 1 ? " map" : " maps");
  }
  field.addEventListener("input", filter);
  filter();
})();
</script>
)";

// Leaves the body open; the caller appends the content and the closing tags. The extra style
// follows the common one, so its rules win where both apply equally.
std::string pageStart(const std::string& title, std::string_view moreStyle = {}) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
         htmlEscaped(title) + "</title>\n" + std::string(kStyle) + std::string(moreStyle) + "</head>\n<body>\n";
}

// A value of the JSON as the page shows it: numbers whole, lists joined,
// null as "-".
std::string shown(const Json& value) {
  if (value.is_null()) return "-";
  if (value.is_boolean()) return value.get<bool>() ? "yes" : "no";
  if (value.is_string()) return htmlEscaped(value.get<std::string>());
  // Each item goes through this function again, so strings inside a list are escaped too: the list
  // [1, 2] becomes "1 2".
  if (value.is_array()) {
    if (value.empty()) return "none";
    std::string joined;
    for (const Json& item : value) joined += (joined.empty() ? "" : " ") + shown(item);
    return joined;
  }
  if (value.is_number_float()) return htmlEscaped(value.dump());
  return value.dump();
}

// A row whose value the browser test checks against census.jsonl through
// its JSON pointer.
void row(std::string& html, std::string_view label, const Json& value, const std::string& pointer) {
  // The value is not escaped here because shown() has already done that for strings; doing it
  // twice would show the escapes themselves.
  html += "<tr><th scope=\"row\">" + htmlEscaped(label) + "</th><td data-json=\"" + htmlEscaped(pointer) + "\">" +
          shown(value) + "</td></tr>\n";
}

// The fields of a group's block that the table shows by name; any other
// scalar field (a figure added later) is shown under its own name.
const std::set<std::string> kGroupFields = {"group",  "skill_names", "coop_starts", "deathmatch_starts",
                                            "monsters", "ammo",      "other",       "items",
                                            "keys",   "health",      "armor",       "types", "unknown_types"};
// The names that extraRows() leaves out of the lines table. Some have a row in lineTable(), such
// as "exits"; others, such as "mode", have none and so do not appear in that table. A new field
// missing from this set gets a row by itself.
const std::set<std::string> kMapFields = {
    "file",         "wad",      "section",    "map",       "episode",          "mission",
    "map_number",   "mode",     "classes",    "own_class", "skill_choice",     "skills",
    "exits",        "ends",     "crushers",   "teleporters", "locked_door_keys", "movers",
    "reject_size",  "wad_has_mapinfo", "not_hexen_maps", "marker"};

// Turns "reject_size" into "Reject size". Only an ASCII letter at the start is raised.
std::string fieldLabel(std::string name) {
  for (char& c : name) {
    if (c == '_') c = ' ';
  }
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

void extraRows(std::string& html, const Json& object, const std::set<std::string>& known, const std::string& base) {
  for (const auto& [name, value] : object.items()) {
    if (known.count(name) > 0 || value.is_object()) continue;
    // A list is judged by its first element: [1, 2] gets a row, while a list starting with an
    // object or another list is left out, as it would not fit in one cell.
    if (value.is_array() && !value.empty() && value.front().is_structured()) continue;
    row(html, fieldLabel(name), value, base + "/" + name);
  }
}

// The field is both the key in the group's block and a part of the JSON pointer; the title is only
// the caption.
struct NamedRow {
  std::string_view field;
  std::string_view title;
};
constexpr NamedRow kCountRows[] = {
    {"monsters", "Monsters"}, {"ammo", "Weapons and mana"}, {"other", "Health, armor, artifacts"}, {"items", "Items"}};

// The index is the block's place in the skills array, not its group number, because the JSON
// pointers are built from it: the second start of the first block is "/skills/0/coop_starts/1".
// The fields read by name must be present, as the constant operator[] of the JSON library does not
// allow for a missing key.
void groupTables(std::string& html, const Json& group, size_t index) {
  const std::string base = "/skills/" + std::to_string(index);
  html += "<div>\n<table>\n<caption>Players</caption>\n";
  const Json& coop = group["coop_starts"];
  for (size_t i = 0; i < coop.size(); ++i) {
    row(html, "Start " + std::to_string(i + 1), coop[i], base + "/coop_starts/" + std::to_string(i));
  }
  row(html, "Deathmatch starts", group["deathmatch_starts"], base + "/deathmatch_starts");
  row(html, "Health", group["health"], base + "/health");
  row(html, "Armor", group["armor"], base + "/armor");
  row(html, "Keys", group["keys"], base + "/keys");
  extraRows(html, group, kGroupFields, base);
  html += "</table>\n</div>\n";
  for (const NamedRow& named : kCountRows) {
    const Json& counts = group[std::string(named.field)];
    html += "<div>\n<table>\n<caption>" + std::string(named.title) + "</caption>\n";
    size_t none = 0;
    for (const auto& [heading, count] : counts.items()) {
      // Zero counts get no row but are tallied. If the tally reaches the number of headings, the
      // table would be empty, and the "None" row takes their place; this also covers a block with
      // no headings, where both are 0.
      if (count.is_number() && count.get<int64_t>() == 0) {
        ++none;
        continue;
      }
      row(html, heading, count, base + "/" + std::string(named.field) + "/" + heading);
    }
    if (none == counts.size()) html += "<tr><th scope=\"row\">None</th><td>0</td></tr>\n";
    html += "</table>\n</div>\n";
  }
}

// The balance figures of a group's levels, one small table a level so that
// they fit a narrow column.
void balanceTables(std::string& html, const std::vector<balance::LevelFigures>& levels, const std::string& what) {
  // A ratio without a value is shown as "-", so a level that has none still keeps its row.
  auto ratio = [](const std::optional<int64_t>& value) { return value ? balance::fixedText(*value, 2) : "-"; };
  for (const balance::LevelFigures& f : levels) {
    html += "<div>\n<table>\n<caption>" + htmlEscaped(what) + ", level " + std::to_string(f.level) + "</caption>\n";
    // These cells carry no JSON pointer, unlike those of row(), because the figures come from the
    // balance structures and not from the census record. Label and value go in unescaped, so pass
    // only fixed labels and number text.
    auto figure = [&](std::string_view label, const std::string& value) {
      html += "<tr><th scope=\"row\">" + std::string(label) + "</th><td>" + value + "</td></tr>\n";
    };
    figure("Monsters", std::to_string(f.monsters));
    figure("Monster HP", std::to_string(f.monsterHp));
    figure("Health", std::to_string(f.health));
    figure("HP per health", ratio(f.hpPerHealth()));
    figure("Mana (blue, green)", std::to_string(f.blueMana) + ", " + std::to_string(f.greenMana));
    figure("HP per mana", ratio(f.hpPerMana()));
    figure("Mana artifacts", std::to_string(f.manaArtifacts));
    figure("Armor", std::to_string(f.armor));
    html += "</table>\n</div>\n";
  }
}

// The pointers start at the map's own record, which is why they have no "/skills" part and
// extraRows() gets an empty base.
void lineTable(std::string& html, const Json& census) {
  html += "<div>\n<table>\n<caption>Lines and sectors</caption>\n";
  row(html, "Exits", census["exits"], "/exits");
  row(html, "Ends", census["ends"], "/ends");
  row(html, "Crushers", census["crushers"], "/crushers");
  row(html, "Teleporters", census["teleporters"], "/teleporters");
  row(html, "Locked door keys", census["locked_door_keys"], "/locked_door_keys");
  row(html, "Movers", census["movers"], "/movers");
  row(html, "REJECT bytes", census["reject_size"], "/reject_size");
  extraRows(html, census, kMapFields, "");
  html += "</table>\n</div>\n";
}

// A FILE's hubs and total, each level a small table as on the WADs' pages.
void fileTotals(std::string& html, const FileTotals& file) {
  html += "<section class=\"totals\">\n<h3>Totals of " + htmlEscaped(file.name) + "</h3>\n";
  // Joins the markers with blanks and leaves the escaping to the caller, which escapes the
  // finished list once.
  auto markers = [](const balance::BalanceTotal& total) {
    std::string list;
    for (const balance::MapReference& map : total.maps) list += (list.empty() ? "" : " ") + map.marker;
    return list;
  };
  for (const balance::BalanceTotal& hub : file.hubs) {
    // A hub without a cluster number is shown as hub 0.
    html += "<p>Hub " + std::to_string(hub.cluster.value_or(0)) + ": " + htmlEscaped(markers(hub)) + "</p>\n";
    html += "<div class=\"tables\">\n";
    balanceTables(html, hub.levels, "Hub " + std::to_string(hub.cluster.value_or(0)));
    html += "</div>\n";
  }
  // The total is optional: without one, only the hubs appear under the heading.
  if (file.total) {
    const size_t maps = file.total->maps.size();
    html += "<p>Total: " + std::to_string(maps) + (maps == 1 ? " map" : " maps") + "</p>\n";
    html += "<div class=\"tables\">\n";
    balanceTables(html, file.total->levels, "Total");
    html += "</div>\n";
  }
  html += "</section>\n";
}

// Gives an empty string when the field is absent or holds something other than a string, so
// optional fields can be read without a check first.
std::string stringField(const Json& object, const char* name) {
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Also serves as link text on the index, so a map without a marker still has something to click.
std::string mapHeading(const Json& census) {
  std::string marker = stringField(census, "map");
  if (marker.empty()) marker = "No marker";
  return marker;
}

// `heading`: "h2" on a WAD's own page, "h3" in a part of an archive's.
void mapSection(std::string& html, const census::ExaminationOptions& options, const WadPage& wad,
                const MapPage& map, const std::string& id, const std::string& heading) {
  const Json& census = map.census;
  const std::string& title = map.title;
  html += "<section class=\"map\" id=\"" + id + "\" data-jsonl=\"" + std::to_string(map.line) + "\">\n<" +
          heading + ">" + htmlEscaped(mapHeading(census)) + (title.empty() ? "" : " - " + htmlEscaped(title)) + "</" +
          heading + ">\n";
  const Json& skills = census["skills"];
  // With a single group there is nothing to switch. The script then finds no buttons and leaves
  // that group shown.
  if (skills.size() > 1) {
    html += "<div class=\"switch\" role=\"group\" aria-label=\"Skill group\">\n";
    for (const Json& group : skills) {
      // The same number is written on the group's block below. The script shows the block whose
      // data-group equals the button's, so both must come from the same field.
      const std::string n = std::to_string(group.value("group", 0));
      html += "<button type=\"button\" data-group=\"" + n + "\">" +
              htmlEscaped(pictures::skillText(options, group.value("group", 1))) + "</button>\n";
    }
    html += "</div>\n";
  }
  // The position i serves the JSON pointers and the group number serves the matching. With groups
  // 1 and 3, the second block has pointers under "/skills/1" but data-group 3.
  for (size_t i = 0; i < skills.size(); ++i) {
    const int group = skills[i].value("group", 0);
    html += "<div class=\"group\" data-group=\"" + std::to_string(group) + "\">\n";
    for (const pictures::IndexEntry& picture : map.pictures) {
      // Pictures are matched by group number, not by position, so a group without a picture still
      // gets its tables.
      if (picture.group != group) continue;
      const std::string href = htmlEscaped(pictures::urlEncoded(picture.fileName));
      const std::string alt = htmlEscaped(wad.wadName + " " + mapHeading(census) + ", skill " + std::to_string(group));
      // The size attributes let the browser reserve a 4 to 3 space before the picture arrives; the
      // style then scales it to the width of the column.
      html += "<figure><a href=\"" + href + "\"><img src=\"" + href + "\" alt=\"" + alt +
              "\" width=\"1200\" height=\"900\"></a>\n<figcaption>" +
              htmlEscaped(pictures::skillText(options, group)) + "</figcaption>\n";
      for (const std::string& note : picture.notes) html += "<div class=\"note\">" + htmlEscaped(note) + "</div>\n";
      html += "</figure>\n";
    }
    html += "<div class=\"tables\">\n";
    groupTables(html, skills[i], i);
    // The same for every group of the map, but written into each one, since the switch shows one
    // group at a time and hides the rest.
    lineTable(html, census);
    // A second pass over the pictures, because their balance tables belong inside the tables
    // block, after the group's and the lines' tables.
    for (const pictures::IndexEntry& picture : map.pictures) {
      if (picture.group != group) continue;
      balanceTables(html, picture.balance, "Balance");
      // The hub's figures are present only for some pictures; its caption also says how many maps
      // were added up.
      if (picture.hub) {
        balanceTables(html, picture.hub->levels,
                      "Hub " + std::to_string(picture.hub->cluster.value_or(0)) + " (" +
                          std::to_string(picture.hub->maps.size()) + " maps)");
      }
    }
    html += "</div>\n</div>\n";
  }
  html += "</section>\n";
}

// The page's data as JSON inside the page, "<" escaped so no text from a
// file can close the script element.
std::string embedded(const FilePage& file) {
  // One flat list across all WADs, in the order in which the maps appear on the page.
  Json maps = Json::array();
  for (const WadPage& wad : file.wads) {
    for (const MapPage& map : wad.maps) maps.push_back(map.census);
  }
  // Names taken from a file may hold bytes that are not valid UTF-8. The replace handler puts a
  // substitute character there, where the default one would throw and lose the whole page.
  std::string text = maps.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string safe;
  for (char c : text) {
    // In JSON text a "<" can occur only inside a string, where this escape means the same
    // character, so a parser still gets the original text back.
    if (c == '<') {
      safe += "\\u003c";
    } else {
      safe += c;
    }
  }
  return "<script type=\"application/json\" id=\"census-data\">" + safe + "</script>\n";
}

// The anchor of a map on its FILE's page: "s1" on a WAD's own page, "w2-s1"
// for the second WAD of an archive, whose first may have a MAP01 too.
std::string mapAnchor(const FilePage& file, size_t wad, const MapPage& map) {
  // The index passed in counts from 0 and the anchors from 1, in step with the part ids in
  // filePageHtml() and the links in wadIndex().
  const std::string section = "s" + std::to_string(map.census.value("section", 0));
  return file.several ? "w" + std::to_string(wad + 1) + "-" + section : section;
}

// A WAD's maps, under a cluster heading where MAPINFO names one.
void wadMaps(std::string& html, const census::ExaminationOptions& options, const FilePage& file, size_t w,
             const std::string& heading) {
  const WadPage& wad = file.wads[w];
  std::optional<int> cluster;
  for (const MapPage& map : wad.maps) {
    // A heading appears only where the cluster changes: maps in clusters 1, 1, 2 and none give
    // "Cluster 1", "Cluster 2" and "In no cluster". The value starts out empty, so a WAD whose
    // maps have no clusters gets no headings. A cluster that comes back after another one is named
    // again.
    if (map.cluster && map.cluster != cluster) {
      html += "<" + heading + " class=\"cluster\">Cluster " + std::to_string(*map.cluster) + "</" + heading + ">\n";
    } else if (!map.cluster && cluster) {
      html += "<" + heading + " class=\"cluster\">In no cluster</" + heading + ">\n";
    }
    cluster = map.cluster;
    mapSection(html, options, wad, map, mapAnchor(file, w, map), heading);
  }
}

// The WAD's path inside its archive or folder: "maps/a.wad".
std::string insidePath(const FilePage& file, const WadPage& wad) {
  // Falls back to the WAD's name when its path does not start with the file's path or adds nothing
  // to it.
  if (wad.path.size() <= file.path.size() || wad.path.compare(0, file.path.size(), file.path) != 0) {
    return wad.wadName;
  }
  // Skips the separators after the file's path: "set.zip" and "set.zip/maps/a.wad" give
  // "maps/a.wad". If only separators remain, the WAD's name is used.
  const size_t start = wad.path.find_first_not_of("/:", file.path.size());
  return start == std::string::npos ? wad.wadName : wad.path.substr(start);
}

std::string countText(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Writes one WAD of the index with a link for each map. The heading level and the shown name come
// from the caller, because a WAD inside an archive stands one level lower and goes by its inner
// path.
void wadIndex(std::string& html, const FilePage& file, size_t w, const std::string& heading,
              const std::string& shownName) {
  const WadPage& wad = file.wads[w];
  const std::string href = htmlEscaped(pictures::urlEncoded(file.fileName));
  // On a page with several WADs the heading leads to that WAD's part, such as "#w2"; otherwise it
  // leads to the top of the page.
  const std::string wadHref = file.several ? href + "#w" + std::to_string(w + 1) : href;
  html += "<section class=\"wad\">\n<" + heading + "><a href=\"" + wadHref + "\">" + htmlEscaped(shownName) +
          "</a></" + heading + ">\n";
  if (!file.several) html += "<p class=\"muted\">" + htmlEscaped(wad.path) + "</p>\n";
  html += "<ul>\n";
  for (const MapPage& map : wad.maps) {
    const std::string marker = mapHeading(map.census);
    const std::string& title = map.title;
    // The text the search script looks in. It holds the WAD's name too, so typing that name finds
    // all of its maps, and the census "marker" field next to the heading.
    std::string search =
        pictures::printableText(wad.wadName + " " + marker + " " + stringField(map.census, "marker") + " " + title);
    // The script puts the typed text in lower case, so the stored text must be in lower case to
    // match. Only ASCII letters are changed, which leaves the bytes of longer UTF-8 characters
    // whole.
    for (char& c : search) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    html += "<li data-search=\"" + htmlEscaped(search) + "\"><a href=\"" + href + "#" + mapAnchor(file, w, map) +
            "\">" + htmlEscaped(marker) + "</a>" + (title.empty() ? "" : " " + htmlEscaped(title)) + "</li>\n";
  }
  // This item has no data-search attribute, so the script neither counts nor hides it.
  if (wad.maps.empty()) html += "<li>No maps</li>\n";
  html += "</ul>\n</section>\n";
}

}  // namespace

std::string filePageHtml(const census::ExaminationOptions& options, const FilePage& file) {
  // The plain layout needs exactly one WAD outside an archive or folder. Its map headings are h2
  // because no part heading stands above them; everything else, a file with no WADs included,
  // takes the layout below.
  if (!file.several && file.wads.size() == 1) {
    const WadPage& wad = file.wads.front();
    std::string html = pageStart(wad.wadName + " - map census");
    html += "<p><a href=\"index.html\">All WADs</a></p>\n<h1>" + htmlEscaped(wad.wadName) + "</h1>\n";
    html += "<p class=\"muted\">" + htmlEscaped(wad.path) + "<br>" + htmlEscaped(pictures::optionsText(options)) +
            "</p>\n";
    if (wad.maps.empty()) html += "<p>No maps.</p>\n";
    wadMaps(html, options, file, 0, "h2");
    html += embedded(file);
    // The script runs as soon as the browser reaches it, so it must come after the map sections it
    // looks for.
    html += kSwitchScript;
    html += "</body>\n</html>\n";
    return html;
  }
  std::string html = pageStart(file.name + " - map census", kPartStyle);
  html += "<p><a href=\"index.html\">All WADs</a></p>\n<h1>" + htmlEscaped(file.name) + "</h1>\n";
  size_t maps = 0;
  for (const WadPage& wad : file.wads) maps += wad.maps.size();
  html += "<p class=\"muted\">" + htmlEscaped(file.path) + "<br>" + htmlEscaped(pictures::optionsText(options)) +
          "<br>" + countText(file.wads.size(), "WAD", "WADs") + ", " + countText(maps, "map", "maps") + "</p>\n";
  if (file.wads.empty()) html += "<p>No WADs.</p>\n";
  // A list of parts is of use only from two WADs on. Its links and the section ids below are
  // numbered the same way, from 1.
  if (file.wads.size() > 1) {
    html += "<ul class=\"parts\">\n";
    for (size_t w = 0; w < file.wads.size(); ++w) {
      html += "<li><a href=\"#w" + std::to_string(w + 1) + "\">" + htmlEscaped(insidePath(file, file.wads[w])) +
              "</a> " + countText(file.wads[w].maps.size(), "map", "maps") + "</li>\n";
    }
    html += "</ul>\n";
  }
  for (size_t w = 0; w < file.wads.size(); ++w) {
    const WadPage& wad = file.wads[w];
    html += "<section class=\"part\" id=\"w" + std::to_string(w + 1) + "\">\n<h2>" +
            htmlEscaped(insidePath(file, wad)) + "</h2>\n<p class=\"muted\">" + htmlEscaped(wad.path) + "</p>\n";
    if (wad.maps.empty()) html += "<p>No maps.</p>\n";
    // The maps' headings go down to h3, under the h2 of the part.
    wadMaps(html, options, file, w, "h3");
    html += "</section>\n";
  }
  // The heading is written only when there are totals, so that it never stands over nothing.
  if (!file.totals.empty()) html += "<h2>Hubs and totals</h2>\n";
  for (const FileTotals& totals : file.totals) fileTotals(html, totals);
  // Added after all the parts, so the data covers the maps of every WAD in the file.
  html += embedded(file);
  html += kSwitchScript;
  html += "</body>\n</html>\n";
  return html;
}

std::string siteIndexHtml(const census::ExaminationOptions& options, std::span<const FilePage> files) {
  std::string html = pageStart("Map census");
  size_t wads = 0;
  size_t maps = 0;
  // Counted in a pass of its own, because the line with the sums stands above the lists.
  for (const FilePage& file : files) {
    wads += file.wads.size();
    for (const WadPage& wad : file.wads) maps += wad.maps.size();
  }
  html += "<h1>Map census</h1>\n<p class=\"muted\">" + htmlEscaped(pictures::optionsText(options)) + "<br>" +
          std::to_string(wads) + (wads == 1 ? " WAD, " : " WADs, ") + std::to_string(maps) +
          (maps == 1 ? " map" : " maps") + "</p>\n";
  html += "<p><label for=\"search\">Search maps</label><br>\n"
          "<input type=\"search\" id=\"search\" placeholder=\"WAD name, marker or title\" autocomplete=\"off\"></p>\n"
          "<p id=\"count\" class=\"muted\" aria-live=\"polite\"></p>\n<main>\n";
  for (const FilePage& file : files) {
    // A WAD given by itself goes straight into the list, followed by its totals. Archives and
    // folders get a section of class "file" around their WADs, which the search script hides once
    // none of those WADs has a match.
    if (!file.several) {
      for (size_t w = 0; w < file.wads.size(); ++w) wadIndex(html, file, w, "h2", file.wads[w].wadName);
      for (const FileTotals& totals : file.totals) fileTotals(html, totals);
      continue;
    }
    const std::string href = htmlEscaped(pictures::urlEncoded(file.fileName));
    html += "<section class=\"file\">\n<h2><a href=\"" + href + "\">" + htmlEscaped(file.name) + "</a></h2>\n";
    html += "<p class=\"muted\">" + htmlEscaped(file.path) + "</p>\n";
    for (size_t w = 0; w < file.wads.size(); ++w) wadIndex(html, file, w, "h3", insidePath(file, file.wads[w]));
    if (file.wads.empty()) html += "<p>No WADs.</p>\n";
    for (const FileTotals& totals : file.totals) fileTotals(html, totals);
    html += "</section>\n";
  }
  if (files.empty()) html += "<p>No WADs.</p>\n";
  html += "</main>\n";
  // Placed after the lists for the same reason as the switch script. The count paragraph above is
  // empty until this script fills it.
  html += kSearchScript;
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace web
