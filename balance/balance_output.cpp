/*
 * Renders balance figures as text, JSON Lines or CSV and returns strings for the caller to write.
 * Sections and totals share the same builders for a level: balanceLine, levelJson and
 * balanceCells. The cooperative shares are worked out here from a map's things, for the text and
 * JSON of sections only. A ratio that does not exist is "-" in text, null in JSON and an empty
 * cell in CSV.
 */
#include "balance/balance_output.h"

#include <nlohmann/json.hpp>

#include "rendering/census_csv.h"
#include "rendering/census_json.h"

namespace balance {

namespace {

using Json = nlohmann::ordered_json;

std::string ratioText(const std::optional<int64_t>& hundredths) {
  return hundredths ? fixedText(*hundredths, 2) : "-";
}

// The figure is held in hundredths, so 150 is written as the number 1.5.
Json ratioJson(const std::optional<int64_t>& hundredths) {
  return hundredths ? Json(static_cast<double>(*hundredths) / 100.0) : Json(nullptr);
}

// An indent of -1 keeps the object on one line, as JSON Lines needs. The replace handler puts
// U+FFFD for bytes that are not valid UTF-8, where the default would throw, since names and titles
// may hold any bytes.
std::string dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"; }

std::string balanceLine(const LevelFigures& f) {
  return "BALANCE LEVEL " + std::to_string(f.level) + ": " + std::to_string(f.monsters) + " MONSTERS " +
         std::to_string(f.monsterHp) + " HP; HEALTH " + std::to_string(f.health) + " (" + ratioText(f.hpPerHealth()) +
         " HP EACH); MANA " + std::to_string(f.blueMana) + "+" + std::to_string(f.greenMana) + " (" +
         ratioText(f.hpPerMana()) + " HP EACH); ARMOR " + std::to_string(f.armor) + "\n";
}

Json levelJson(const LevelFigures& f) {
  Json level;
  level["level"] = f.level;
  level["monsters"] = f.monsters;
  level["monster_hp"] = f.monsterHp;
  level["health"] = f.health;
  level["armor"] = f.armor;
  level["blue_mana"] = f.blueMana;
  level["green_mana"] = f.greenMana;
  level["mana_artifacts"] = f.manaArtifacts;
  level["hp_per_health"] = ratioJson(f.hpPerHealth());
  level["hp_per_mana"] = ratioJson(f.hpPerMana());
  return level;
}

Json mapsJson(const std::vector<MapReference>& maps) {
  // Starting from an explicit array makes an empty list come out as [] and not null.
  Json list = Json::array();
  for (const MapReference& map : maps) list.push_back({{"wad", map.wad}, {"marker", map.marker}});
  return list;
}

// The balance columns after today's: level, title, cluster, the figures, kind.
std::string balanceCells(const LevelFigures& f, const std::string& title, const std::string& cluster,
                         std::string_view kind) {
  auto ratio = [](const std::optional<int64_t>& value) { return value ? fixedText(*value, 2) : std::string(); };
  // The order must match the names in balanceCsvHeader. Only the title is free text, so it alone
  // goes through csvField, in case it holds a comma or a quote.
  return std::to_string(f.level) + "," + rendering::csvField(title) + "," + cluster + "," + std::to_string(f.monsters) +
         "," + std::to_string(f.monsterHp) + "," + std::to_string(f.blueMana) + "," + std::to_string(f.greenMana) +
         "," + std::to_string(f.manaArtifacts) + "," + ratio(f.hpPerHealth()) + "," + ratio(f.hpPerMana()) + "," +
         std::string(kind) + "\n";
}

std::string clusterText(const std::optional<int>& cluster) { return cluster ? std::to_string(*cluster) : ""; }

}  // namespace

std::string sectionText(const census::MapCensus& map, const census::ExaminationOptions& options,
                        const std::vector<LevelFigures>& levels) {
  std::string text;
  for (const LevelFigures& figures : levels) {
    text += balanceLine(figures);
    std::vector<CoopShare> shares = coopShares(map.things, options, figures.level);
    // With no shares there is no COOP line, and the next level follows directly.
    if (shares.empty()) continue;
    text += "COOP LEVEL " + std::to_string(figures.level) + ":";
    for (const CoopShare& share : shares) {
      // The list is taken to begin at two players, so 2 gets no semicolon and 3 onwards get one
      // before them.
      if (share.players > 2) text += ";";
      text += " " + std::to_string(share.players) + " PLAYERS HEALTH " + fixedText(share.health, 1) + " ARMOR " +
              fixedText(share.armor, 1) + " MANA " + fixedText(share.mana, 1) + " HP " +
              fixedText(share.monsterHp, 1);
    }
    text += "\n";
  }
  return text;
}

std::string totalText(const BalanceTotal& total) {
  std::string text;
  if (total.cluster) {
    text = "HUB " + std::to_string(*total.cluster) + " (";
    for (size_t i = 0; i < total.maps.size(); ++i) text += (i > 0 ? " " : "") + total.maps[i].marker;
    text += ")\n";
  } else {
    text = "TOTAL (" + std::to_string(total.maps.size()) + (total.maps.size() == 1 ? " MAP)\n" : " MAPS)\n");
  }
  for (const LevelFigures& figures : total.levels) text += balanceLine(figures);
  return text;
}

std::string sectionJsonLines(const census::WadCensus& wad, const std::vector<SectionBalance>& sections) {
  std::string lines;
  // Sections and maps are paired by position, and the shorter list ends the loop.
  for (size_t i = 0; i < wad.maps.size() && i < sections.size(); ++i) {
    const SectionBalance& section = sections[i];
    Json object;
    object["kind"] = "section";
    const Json census = rendering::mapCensusJson(wad, wad.maps[i]);
    // The census keys are copied one by one after "kind", because the ordered JSON type writes
    // keys in the order they were added. A census key of the same name would replace the value
    // already set.
    for (const auto& [key, value] : census.items()) object[key] = value;
    object["title"] = section.title ? Json(section.title->title) : Json(nullptr);
    // The cluster is null both when the map has no title record and when its record names no
    // cluster. The key is written either way, so each section line has it.
    object["cluster"] = section.title && section.title->cluster ? Json(*section.title->cluster) : Json(nullptr);
    Json levels = Json::array();
    for (const LevelFigures& figures : section.levels) {
      Json level = levelJson(figures);
      std::vector<CoopShare> shares = coopShares(wad.maps[i].things, wad.options, figures.level);
      // "coop_share" is left out altogether, rather than left empty, when there are no shares.
      if (!shares.empty()) {
        Json coop = Json::array();
        for (const CoopShare& share : shares) {
          // Shares are held in tenths, so 125 is written as 12.5.
          coop.push_back({{"players", share.players},
                          {"health", static_cast<double>(share.health) / 10.0},
                          {"armor", static_cast<double>(share.armor) / 10.0},
                          {"mana", static_cast<double>(share.mana) / 10.0},
                          {"monster_hp", static_cast<double>(share.monsterHp) / 10.0}});
        }
        level["coop_share"] = coop;
      }
      levels.push_back(level);
    }
    object["balance"] = levels;
    lines += dump(object);
  }
  return lines;
}

std::string totalJsonLine(const std::string& file, const BalanceTotal& total) {
  Json object;
  object["kind"] = total.cluster ? "hub" : "total";
  object["file"] = file;
  // Only a hub's line has a "cluster" key, while the FILE's total leaves it out.
  if (total.cluster) object["cluster"] = *total.cluster;
  object["maps"] = mapsJson(total.maps);
  Json levels = Json::array();
  for (const LevelFigures& figures : total.levels) levels.push_back(levelJson(figures));
  object["balance"] = levels;
  return dump(object);
}

std::string balanceCsvHeader() {
  std::string header = rendering::censusCsvHeader();
  // Takes the line end off the census header so that the new columns join the same line.
  header.pop_back();
  return header +
         ",level,title,cluster,balance_monsters,balance_monster_hp,blue_mana,green_mana,mana_artifacts,"
         "hp_per_health,hp_per_mana,kind\n";
}

std::string sectionCsvRows(const census::WadCensus& wad, const std::vector<SectionBalance>& sections) {
  std::string rows;
  for (size_t i = 0; i < wad.maps.size() && i < sections.size(); ++i) {
    const SectionBalance& section = sections[i];
    const std::string title = section.title ? section.title->title : "";
    const std::string cluster = section.title ? clusterText(section.title->cluster) : "";
    for (const LevelFigures& figures : section.levels) {
      // Each level gets a row of its own. The census cells are those of the level's group, so
      // levels of one group repeat them.
      rows += rendering::censusCsvRow(wad, wad.maps[i], groupOfLevel(figures.level)) + "," +
              balanceCells(figures, title, cluster, "section");
    }
  }
  return rows;
}

// With three census columns the prefix is the name, two commas that leave the other two cells
// empty, and one more comma, so the balance cells start in the fourth column, as they do in
// sectionCsvRows.
std::string totalCsvRows(const std::string& file, const BalanceTotal& total) {
  // Today's columns stay empty but the first, which names the FILE.
  const std::string empty = rendering::csvField(file) + std::string(rendering::censusCsvColumnCount() - 1, ',') + ",";
  std::string rows;
  for (const LevelFigures& figures : total.levels) {
    rows += empty + balanceCells(figures, "", clusterText(total.cluster), total.cluster ? "hub" : "total");
  }
  return rows;
}

}  // namespace balance
