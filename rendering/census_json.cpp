/*
 * Writes the census of a WAD as JSON text, appended straight to a string. writeMap emits one
 * object for one things section and calls writeGroup for each chosen skill group; the helpers
 * below it all write through the same JsonLine, whose comma state depends on calls arriving in
 * document order. censusJsonLines puts such objects one after another, each ended by a line feed.
 * mapCensusJson parses the same text back into a tree, so both results share one set of fields and
 * one order.
 */
#include "rendering/census_json.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "census/census_screen.h"
#include "census/option_names.h"
#include "census/skill_groups.h"
#include "census/thing_catalogue.h"

namespace rendering {

namespace {

using Json = nlohmann::ordered_json;

// A JSON line written as it goes: the census of a large WAD is many objects
// of a hundred fields each, and building each as a tree first cost more
// than counting it. Values are written as the library writes them.
class JsonLine {
 public:
  explicit JsonLine(std::string& out) : out_(out) {}

  // The bracket is itself an element of what encloses it, so it takes its comma first; then first_
  // is set so that the first member inside gets none.
  void open(char bracket) {
    comma();
    out_ += bracket;
    first_ = true;
  }
  // Clears first_ even when nothing was written inside, because the enclosing container now holds
  // at least this one element.
  void close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  // Setting first_ again makes the value that follows go right behind the colon. Two fields a = 1
  // and b = 2 thus come out as "a":1,"b":2.
  void key(std::string_view name) {
    comma();
    string(name);
    out_ += ':';
    first_ = true;
  }
  void value(std::string_view text) {
    comma();
    string(text);
  }
  void value(int64_t number) {
    comma();
    // The longest int64_t takes 20 characters with its sign, so to_chars always has room here. It
    // writes no terminator; the returned end pointer gives the length.
    char digits[24];
    out_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  }
  // Beside this overload a plain int or uint32_t argument would be ambiguous, hence the
  // int64_t{...} at the calls. A bare string literal would convert to bool and be written as true,
  // so text must arrive as a string_view.
  void value(bool flag) {
    comma();
    out_ += flag ? "true" : "false";
  }
  void null() {
    comma();
    out_ += "null";
  }
  template <typename T>
  void field(std::string_view name, const T& fieldValue) {
    key(name);
    value(fieldValue);
  }

 private:
  void comma() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  // Plain printable text as it is; anything else (quotes, control bytes,
  // bytes that may not be UTF-8) escaped and replaced by the library.
  void string(std::string_view text) {
    bool plain = true;
    for (unsigned char c : text) plain &= c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
    if (plain) {
      out_ += '"';
      out_ += text;
      out_ += '"';
    } else {
      // An indent of -1 keeps the text on one line, and false leaves valid UTF-8 unescaped. The
      // replace handler matters because the default one throws on invalid bytes.
      out_ += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
  }

  std::string& out_;
  // True when the next item needs no comma: at the start, after an opening bracket or after a key.
  // One flag is enough for any depth, since close() knows that the outer container is no longer
  // empty.
  bool first_ = true;
};

// The rows that have a heading line, under their JSON names.
struct NamedRow {
  census::CatalogueRow row;
  std::string_view name;
};
// The order here is the order of the row objects in the output, and also that of the headings
// inside "types".
constexpr NamedRow kCountRows[] = {{census::CatalogueRow::monsters, "monsters"},
                                   {census::CatalogueRow::ammo, "ammo"},
                                   {census::CatalogueRow::other, "other"},
                                   {census::CatalogueRow::items, "items"}};

// Positions 0 to 3 are written as the cooperative starts and 4 as the deathmatch starts, so the
// starts row must hold at least five slots.
uint32_t startCount(const census::ThingCensus& census, int group, size_t position) {
  return census.count(group, census::ThingCatalogue::slots(census::CatalogueRow::starts)[position]);
}

void writeKeys(JsonLine& json, const census::ThingCensus& census, int group) {
  json.open('[');
  for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(census::CatalogueRow::keys)) {
    if (census.count(group, slot) > 0) json.value(slot.heading);
  }
  json.close(']');
}

// Keys are numbered from 1 to kKeyCount, so lockedKeys must reach index kKeyCount; entry 0 is not
// read.
void writeLockedKeys(JsonLine& json, const census::LineCensus& lines) {
  json.open('[');
  // keyText is " S" … " T": the letter follows the blank.
  for (int key = 1; key <= census::kKeyCount; ++key) {
    if (lines.lockedKeys[static_cast<size_t>(key)]) json.value(census::keyText(key).substr(1));
  }
  json.close(']');
}

void writeGroup(JsonLine& json, const census::ExaminationOptions& options, const census::ThingCensus& census,
                int group) {
  json.open('{');
  json.field("group", int64_t{group});
  json.key("skill_names");
  json.open('[');
  // One name per chosen class, in class order, because a skill level's name depends on the class.
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (census::includesClass(options.classChoice, playerClass)) json.value(census::skillName(group, playerClass));
  }
  json.close(']');
  json.key("coop_starts");
  json.open('[');
  for (size_t position = 0; position < 4; ++position) json.value(int64_t{startCount(census, group, position)});
  json.close(']');
  json.field("deathmatch_starts", int64_t{startCount(census, group, 4)});
  // Every heading of these rows is its own (a test holds it), so each key
  // is written once.
  for (const NamedRow& named : kCountRows) {
    json.key(named.name);
    json.open('{');
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(named.row)) {
      json.field(slot.heading, int64_t{census.count(group, slot)});
    }
    json.close('}');
  }
  json.key("keys");
  writeKeys(json, census, group);
  json.field("health", census.health(group));
  json.field("armor", census.armor(group, options.myClass));
  json.key("types");
  json.open('{');
  // Flattens the four rows into one object and leaves out zero counts, which the row objects above
  // keep. A heading found in two rows would give a duplicate key here.
  for (const NamedRow& named : kCountRows) {
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(named.row)) {
      const uint32_t count = census.count(group, slot);
      if (count > 0) json.field(slot.heading, int64_t{count});
    }
  }
  json.close('}');
  // Keyed by the type's number, in ascending order of number.
  json.key("unknown_types");
  json.open('{');
  // Groups count from 1 but the array from 0: group 3 reads element 2. The type number becomes a
  // string because JSON names must be strings.
  for (const auto& [type, count] : census.unknown[static_cast<size_t>(group - 1)]) {
    json.field(std::to_string(type), int64_t{count});
  }
  json.close('}');
  json.close('}');
}

// The name is written either way, so a reader finds the field in each object and can tell null, no
// figure, from a counted 0.
void writeOrNull(JsonLine& json, std::string_view name, const std::optional<uint32_t>& value) {
  json.key(name);
  if (value) {
    json.value(int64_t{*value});
  } else {
    json.null();
  }
}

void writeMap(std::string& out, const census::WadCensus& wad, const census::MapCensus& map) {
  const census::ExaminationOptions& options = wad.options;
  // A new writer for each object: its first_ starts true, so no comma precedes the object even
  // when out already holds earlier lines.
  JsonLine json(out);
  json.open('{');
  json.field("file", std::string_view(wad.path));
  json.field("wad", std::string_view(wad.displayName));
  json.field("section", int64_t{map.section});
  json.field("map", std::string_view(census::mapLabel(map.marker)));
  json.field("marker", std::string_view(map.marker.name));
  json.field("episode", int64_t{map.marker.episode});
  json.field("mission", int64_t{map.marker.mission});
  json.field("map_number", int64_t{map.marker.mapNumber});
  json.field("mode", census::modeName(options.playerMode));
  json.field("classes", std::string_view(census::classLetters(options.classChoice)));
  json.field("own_class", census::classLetter(options.myClass));
  json.field("skill_choice", int64_t{options.skillChoice});
  json.key("skills");
  json.open('[');
  census::SkillGroups chosen = census::SkillGroups::chosenBy(options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (chosen.has(group)) writeGroup(json, options, map.things, group);
  }
  json.close(']');
  const std::optional<census::LineCensus>& lines = map.lines;
  writeOrNull(json, "exits", lines ? std::optional<uint32_t>(lines->exits) : std::nullopt);
  writeOrNull(json, "ends", lines ? std::optional<uint32_t>(lines->ends) : std::nullopt);
  writeOrNull(json, "crushers", lines ? std::optional<uint32_t>(lines->crushers) : std::nullopt);
  writeOrNull(json, "teleporters", lines ? std::optional<uint32_t>(lines->teleporters) : std::nullopt);
  // Null means there is no line census; an empty array means there is one and it found no locked
  // keys.
  json.key("locked_door_keys");
  if (lines) {
    writeLockedKeys(json, *lines);
  } else {
    json.null();
  }
  writeOrNull(json, "movers", map.movers);
  writeOrNull(json, "reject_size", map.rejectSize);
  json.field("wad_has_mapinfo", wad.hasMapinfo);
  json.key("not_hexen_maps");
  json.open('[');
  for (const std::string& name : wad.notHexenMaps) json.value(std::string_view(name));
  json.close(']');
  json.close('}');
}

}  // namespace

// Goes through the text instead of building the tree field by field; ordered_json keeps the
// members in the order writeMap wrote them.
Json mapCensusJson(const census::WadCensus& wad, const census::MapCensus& map) {
  std::string line;
  writeMap(line, wad, map);
  return Json::parse(line);
}

std::string censusJsonLines(const census::WadCensus& wad) {
  std::string lines;
  for (const census::MapCensus& map : wad.maps) {
    writeMap(lines, wad, map);
    // This is the only raw line feed: one inside a name is a control byte, which JsonLine has the
    // library escape. A WAD without maps gives an empty string.
    lines += '\n';
  }
  return lines;
}

}  // namespace rendering
