/*
 * Builds the HTML page that lists the pictures, appending to one string from top to bottom.
 * indexHtml writes the head, calls figure for each entry in the order given, and closes the page;
 * figure writes the linked image and the census table, then has balanceTable add its own table.
 * Tags opened by one function may be closed by another, so the order of the appends matters.
 * Names, notes and key texts are escaped before they are added, as the helpers append what they
 * get unchanged.
 */
#include "pictures/picture_index.h"

#include <cstdio>

#include "pictures/picture_texts.h"

namespace pictures {

namespace {

// Ends with the body still open; indexHtml closes it. The inner min() in the grid keeps a column
// from growing wider than a narrow window.
constexpr std::string_view kPageStart = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Map pictures</title>
<style>
* { box-sizing: border-box; }
body { font-family: sans-serif; margin: 1em; color: #1e1e1e; overflow-wrap: anywhere; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(min(34em, 100%), 1fr)); gap: 1em; }
figure { display: flex; flex-wrap: wrap; gap: 0.8em; margin: 0; padding: 0.5em; border: 1px solid #ccc; min-width: 0; }
figure > a { flex: 1 1 18em; min-width: 0; }
figure img { display: block; width: 100%; height: auto; border: 1px solid #eee; }
figcaption { flex: 1 1 12em; min-width: 0; font-size: 0.85em; }
table { border-collapse: collapse; width: 100%; }
th { text-align: left; font-weight: normal; color: #555; padding-right: 0.6em; }
td { text-align: right; }
.note { color: #c00; }
</style>
</head>
<body>
)";

// Neither label nor value is escaped here: the caller must pass text that is ready for HTML.
void row(std::string& html, std::string_view label, const std::string& value) {
  html += "<tr><th>";
  html += label;
  html += "</th><td>";
  html += value;
  html += "</td></tr>\n";
}

std::string number(int64_t value) { return std::to_string(value); }

// Per level: monsters and their HP against health and mana, then the hub's sums.
void balanceTable(std::string& html, const IndexEntry& entry) {
  // Without level figures there is no table at all, even if the entry has a hub.
  if (entry.balance.empty()) return;
  auto ratio = [](const std::optional<int64_t>& value) { return value ? balance::fixedText(*value, 2) : "-"; };
  // Writes eight cells a row, matching the header and the hub line's colspan; a new column must be
  // added in all three places. Mana stays split, so 30 blue and 20 green reads "30+20".
  auto levels = [&](const std::vector<balance::LevelFigures>& figures) {
    for (const balance::LevelFigures& f : figures) {
      html += "<tr><th>Level " + number(f.level) + "</th><td>" + number(f.monsters) + "</td><td>" +
              number(f.monsterHp) + "</td><td>" + number(f.health) + "</td><td>" + ratio(f.hpPerHealth()) +
              "</td><td>" + number(f.blueMana) + "+" + number(f.greenMana) + "</td><td>" + ratio(f.hpPerMana()) +
              "</td><td>" + number(f.armor) + "</td></tr>\n";
    }
  };
  // The first "HP each" is monster HP per health, the second per mana.
  html += "<table class=\"balance\">\n<tr><th></th><th>Monsters</th><th>HP</th><th>Health</th><th>HP each</th>"
          "<th>Mana</th><th>HP each</th><th>Armor</th></tr>\n";
  levels(entry.balance);
  if (entry.hub) {
    // A hub without a cluster number is shown as hub 0.
    html += "<tr><th colspan=\"8\">Hub " + number(entry.hub->cluster.value_or(0)) + ", " +
            number(static_cast<int64_t>(entry.hub->maps.size())) + " maps</th></tr>\n";
    levels(entry.hub->levels);
  }
  html += "</table>\n";
}

void figure(std::string& html, const census::ExaminationOptions& options, const IndexEntry& entry) {
  // Encoded for the URL first, then for HTML: the other way round, the "&" of an entity would
  // itself be percent-encoded and the link would name another file.
  const std::string href = htmlEscaped(urlEncoded(entry.fileName));
  const std::string name = htmlEscaped(entry.wadName + " " + entry.mapName);
  html += "<figure>\n<a href=\"" + href + "\"><img src=\"" + href + "\" alt=\"" + name + "\" loading=\"lazy\"></a>\n";
  html += "<figcaption><b>" + name + "</b><br>" + htmlEscaped(skillText(options, entry.group)) + "\n<table>\n";
  for (census::CatalogueRow r : census::kCatalogueRows) {
    // The starts row holds cooperative starts only, so the two kinds get a row each and neither is
    // counted twice.
    if (r == census::CatalogueRow::starts) {
      row(html, "Coop starts", number(entry.rows[static_cast<size_t>(r)]));
      row(html, "Deathmatch starts", number(entry.deathmatchStarts));
      continue;
    }
    row(html, rowName(r), number(entry.rows[static_cast<size_t>(r)]));
  }
  row(html, "Health", number(entry.health));
  row(html, "Armor", number(entry.armor));
  // A dash means the map lacked the data, which a 0 would hide.
  const std::string none = "-";
  const census::LineCensus& lines = entry.lines;
  row(html, "Exits", entry.hasLines ? number(lines.exits) : none);
  row(html, "Ends", entry.hasLines ? number(lines.ends) : none);
  row(html, "Crushers", entry.hasLines ? number(lines.crushers) : none);
  row(html, "Teleporters", entry.hasLines ? number(lines.teleporters) : none);
  const std::string keys = census::lockedKeyTexts(lines);
  // Three outcomes: "-" without line data, "none" when no door is locked, else the keys.
  row(html, "Locked doors", entry.hasLines ? (keys.empty() ? "none" : htmlEscaped(keys)) : none);
  // Movers sit among the line figures but depend on the sectors being present.
  row(html, "Movers", entry.hasSectors ? number(lines.movers) : none);
  html += "</table>\n";
  balanceTable(html, entry);
  for (const std::string& note : entry.notes) html += "<div class=\"note\">" + htmlEscaped(note) + "</div>\n";
  html += "</figcaption>\n</figure>\n";
}

}  // namespace

// Takes a single file name, not a path, as "/" is encoded too: "A B#1.svg" becomes
// "A%20B%231.svg".
std::string urlEncoded(std::string_view fileName) {
  std::string encoded;
  // Unsigned, so that a byte such as 0xC3 prints as "C3"; a negative char would widen to eight hex
  // digits and be cut off by the buffer.
  for (unsigned char c : fileName) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      encoded += static_cast<char>(c);
    } else {
      // Room for "%", two digits and the closing null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      encoded += hex;
    }
  }
  return encoded;
}

std::string indexHtml(const census::ExaminationOptions& options, std::span<const IndexEntry> entries) {
  std::string html(kPageStart);
  html += "<h1>Map pictures</h1>\n<p>" + htmlEscaped(optionsText(options)) + "</p>\n<main>\n";
  for (const IndexEntry& entry : entries) figure(html, options, entry);
  if (entries.empty()) html += "<p>No maps.</p>\n";
  html += "</main>\n</body>\n</html>\n";
  return html;
}

}  // namespace pictures
