#include "rendering/census_json.h"

#include <string_view>

#include "census/census_screen.h"
#include "census/option_names.h"
#include "census/skill_groups.h"
#include "census/thing_catalogue.h"

namespace rendering {

namespace {

using Json = nlohmann::ordered_json;

// The rows that have a heading line, under their JSON names.
struct NamedRow {
  census::CatalogueRow row;
  std::string_view name;
};
constexpr NamedRow kCountRows[] = {{census::CatalogueRow::monsters, "monsters"},
                                   {census::CatalogueRow::ammo, "ammo"},
                                   {census::CatalogueRow::other, "other"},
                                   {census::CatalogueRow::items, "items"}};

uint32_t startCount(const census::ThingCensus& census, int group, size_t position) {
  return census.count(group, census::ThingCatalogue::slots(census::CatalogueRow::starts)[position]);
}

Json keyArray(const census::ThingCensus& census, int group) {
  Json keys = Json::array();
  for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(census::CatalogueRow::keys)) {
    if (census.count(group, slot) > 0) keys.push_back(slot.heading);
  }
  return keys;
}

Json lockedKeyArray(const census::LineCensus& lines) {
  Json keys = Json::array();
  // keyText is " S" … " T": the letter follows the blank.
  for (int key = 1; key <= census::kKeyCount; ++key) {
    if (lines.lockedKeys[static_cast<size_t>(key)]) keys.push_back(census::keyText(key).substr(1));
  }
  return keys;
}

Json groupJson(const census::ExaminationOptions& options, const census::ThingCensus& census, int group) {
  Json names = Json::array();
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (census::includesClass(options.classChoice, playerClass)) names.push_back(census::skillName(group, playerClass));
  }
  Json block;
  block["group"] = group;
  block["skill_names"] = names;
  Json coop = Json::array();
  for (size_t position = 0; position < 4; ++position) coop.push_back(startCount(census, group, position));
  block["coop_starts"] = coop;
  block["deathmatch_starts"] = startCount(census, group, 4);
  Json types = Json::object();
  for (const NamedRow& named : kCountRows) {
    Json row = Json::object();
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(named.row)) {
      uint32_t count = census.count(group, slot);
      row[std::string(slot.heading)] = count;
      if (count > 0) types[std::string(slot.heading)] = count;
    }
    block[std::string(named.name)] = row;
  }
  block["keys"] = keyArray(census, group);
  block["health"] = census.health(group);
  block["armor"] = census.armor(group, options.myClass);
  block["types"] = types;
  // Keyed by the type's number, in ascending order of number.
  Json unknown = Json::object();
  for (const auto& [type, count] : census.unknown[static_cast<size_t>(group - 1)]) {
    unknown[std::to_string(type)] = count;
  }
  block["unknown_types"] = unknown;
  return block;
}

template <typename T>
Json valueOrNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json mapCensusJson(const census::WadCensus& wad, const census::MapCensus& map) {
  const census::ExaminationOptions& options = wad.options;
  Json object;
  object["file"] = wad.path;
  object["wad"] = wad.displayName;
  object["section"] = map.section;
  object["map"] = census::mapLabel(map.marker);
  object["marker"] = map.marker.name;
  object["episode"] = map.marker.episode;
  object["mission"] = map.marker.mission;
  object["map_number"] = map.marker.mapNumber;
  object["mode"] = census::modeName(options.playerMode);
  object["classes"] = census::classLetters(options.classChoice);
  object["own_class"] = census::classLetter(options.myClass);
  object["skill_choice"] = options.skillChoice;
  Json skills = Json::array();
  census::SkillGroups chosen = census::SkillGroups::chosenBy(options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (chosen.has(group)) skills.push_back(groupJson(options, map.things, group));
  }
  object["skills"] = skills;
  object["exits"] = map.lines ? Json(map.lines->exits) : Json(nullptr);
  object["ends"] = map.lines ? Json(map.lines->ends) : Json(nullptr);
  object["crushers"] = map.lines ? Json(map.lines->crushers) : Json(nullptr);
  object["teleporters"] = map.lines ? Json(map.lines->teleporters) : Json(nullptr);
  object["locked_door_keys"] = map.lines ? lockedKeyArray(*map.lines) : Json(nullptr);
  object["movers"] = valueOrNull(map.movers);
  object["reject_size"] = valueOrNull(map.rejectSize);
  object["wad_has_mapinfo"] = wad.hasMapinfo;
  object["not_hexen_maps"] = wad.notHexenMaps;
  return object;
}

std::string censusJsonLines(const census::WadCensus& wad) {
  std::string lines;
  for (const census::MapCensus& map : wad.maps) {
    lines += mapCensusJson(wad, map).dump(-1, ' ', false, Json::error_handler_t::replace);
    lines += '\n';
  }
  return lines;
}

}  // namespace rendering
