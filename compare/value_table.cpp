/*
 * Builds the tables that say which values of a section are compared, what they are called and how
 * each is read, and turns such values into text. A caller takes a table from groupRows,
 * sectionRows or levelRows and reads each row from both sides. Values that rest on an optional
 * part of the facts come back as none when it is missing, which keeps absence apart from a count
 * of 0.
 */
#include "compare/value_table.h"

#include "census/line_census.h"
#include "census/thing_catalogue.h"

namespace compare {

namespace {

// The member pointer picks the count, so one function serves all the plain line rows. The count is
// widened to the signed int64_t, so that a later subtraction can go below zero.
Value lineValue(const SectionFacts& facts, uint32_t census::LineCensus::*member) {
  if (!facts.census.lines) return {};
  return static_cast<int64_t>((*facts.census.lines).*member);
}

Value optionalCount(const std::optional<uint32_t>& value) {
  if (!value) return {};
  return static_cast<int64_t>(*value);
}

// The letters of the locked doors' keys in key order, as the doors line has them.
Value lockedKeys(const SectionFacts& facts) {
  if (!facts.census.lines) return {};
  std::string letters;
  for (int key = 1; key <= census::kKeyCount; ++key) {
    // The key's number is itself the index, counted from 1, so element 0 is not read here. The
    // first character of the key's text is dropped.
    if (facts.census.lines->lockedKeys[static_cast<size_t>(key)]) letters += census::keyText(key).substr(1);
  }
  return letters;
}

std::vector<GroupRow> makeGroupRows() {
  std::vector<GroupRow> rows;
  for (census::CatalogueRow row : census::kCatalogueRows) {
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) {
      std::string heading(slot.heading);
      // A start's heading is its number alone, which a text line would leave unclear.
      std::string label = row == census::CatalogueRow::starts && slot.position <= 4 ? "START " + heading : heading;
      // The row holds a reference to the slot, not a copy, so the slots that ThingCatalogue gives
      // must live as long as the rows, which stay until the program ends.
      rows.push_back({heading, label, [&slot](const SectionFacts& facts, int group) -> Value {
                        return static_cast<int64_t>(facts.census.things.count(group, slot));
                      },
                      true});
    }
  }
  rows.push_back({"health", "HEALTH", [](const SectionFacts& facts, int group) -> Value {
                    return facts.census.things.health(group);
                  }});
  // Armor is worked out for the class in the options of the side being read, so each side uses its
  // own.
  rows.push_back({"armor", "ARMOR", [](const SectionFacts& facts, int group) -> Value {
                    return facts.census.things.armor(group, facts.options.myClass);
                  }});
  rows.push_back({"unknown_types", "UNKNOWN TYPES", [](const SectionFacts& facts, int group) -> Value {
                    return static_cast<int64_t>(facts.census.things.unknownTotal(group));
                  }});
  return rows;
}

std::vector<SectionRow> makeSectionRows() {
  using census::LineCensus;
  // The cluster has two ways to be none: no title at all, or a title without a cluster. The
  // MAPINFO row is a plain yes or no and is never none.
  return {
      {"exits", "EXITS", [](const SectionFacts& f) { return lineValue(f, &LineCensus::exits); }},
      {"ends", "ENDS", [](const SectionFacts& f) { return lineValue(f, &LineCensus::ends); }},
      {"crushers", "CRUSHERS", [](const SectionFacts& f) { return lineValue(f, &LineCensus::crushers); }},
      {"teleporters", "TELEPORTERS", [](const SectionFacts& f) { return lineValue(f, &LineCensus::teleporters); }},
      {"movers", "MOVERS", [](const SectionFacts& f) { return optionalCount(f.census.movers); }},
      {"reject_size", "REJECT SIZE", [](const SectionFacts& f) { return optionalCount(f.census.rejectSize); }},
      {"locked_door_keys", "LOCKED DOORS", lockedKeys},
      {"wad_has_mapinfo", "MAPINFO", [](const SectionFacts& f) -> Value { return f.wadHasMapinfo; }},
      {"title", "TITLE", [](const SectionFacts& f) -> Value {
         if (!f.title) return {};
         return f.title->title;
       }},
      {"cluster", "CLUSTER", [](const SectionFacts& f) -> Value {
         if (!f.title || !f.title->cluster) return {};
         return static_cast<int64_t>(*f.title->cluster);
       },
       true},
  };
}

std::vector<LevelRow> makeLevelRows() {
  using balance::LevelFigures;
  return {
      {"monsters", "MONSTERS", &LevelFigures::monsters},
      {"monster_hp", "MONSTER_HP", &LevelFigures::monsterHp},
      {"health", "HEALTH", &LevelFigures::health},
      {"armor", "ARMOR", &LevelFigures::armor},
      {"blue_mana", "BLUE_MANA", &LevelFigures::blueMana},
      {"green_mana", "GREEN_MANA", &LevelFigures::greenMana},
      {"mana_artifacts", "MANA_ARTIFACTS", &LevelFigures::manaArtifacts},
  };
}

}  // namespace

const std::vector<GroupRow>& groupRows() {
  // Built at the first call and kept, so the reference handed out stays valid and later calls cost
  // no rebuilding.
  static const std::vector<GroupRow> rows = makeGroupRows();
  return rows;
}

const std::vector<SectionRow>& sectionRows() {
  static const std::vector<SectionRow> rows = makeSectionRows();
  return rows;
}

const std::vector<LevelRow>& levelRows() {
  static const std::vector<LevelRow> rows = makeLevelRows();
  return rows;
}

std::string valueText(const Value& value) {
  if (const int64_t* count = std::get_if<int64_t>(&value)) return std::to_string(*count);
  if (const bool* yes = std::get_if<bool>(&value)) return *yes ? "YES" : "NO";
  // Empty letters fall through to the same text as no value.
  if (const std::string* letters = std::get_if<std::string>(&value); letters && !letters->empty()) return *letters;
  return "NONE";
}

std::string differenceText(const Value& before, const Value& after) {
  const int64_t* a = std::get_if<int64_t>(&before);
  const int64_t* b = std::get_if<int64_t>(&after);
  if (!a || !b) return {};
  const int64_t difference = *b - *a;
  // The minus sign comes with the number, so only a gain needs its sign added: 5 to 8 gives "+3",
  // 8 to 6 gives "-2" and equal counts give "0".
  return (difference > 0 ? "+" : "") + std::to_string(difference);
}

}  // namespace compare
