#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "balance/level_balance.h"
#include "compare/revision.h"

namespace compare {

// A compared value: none (its lump is missing), a count, a yes or no, or letters.
using Value = std::variant<std::monostate, int64_t, bool, std::string>;

// A value of a skill group: the catalogue's counts by heading, health, armor.
struct GroupRow {
  std::string field;  // the catalogue heading for a count, else the JSON name
  std::string label;  // as the text lines name it
  std::function<Value(const SectionFacts&, int group)> value;
  // A count of a catalogue slot, which most maps hold none of.
  bool catalogueCount = false;
};

// A value of a things section as a whole: exits, doors, REJECT, MAPINFO.
struct SectionRow {
  std::string field;
  std::string label;
  std::function<Value(const SectionFacts&)> value;
  // A number that is a name, not an amount (a cluster): shown without a difference.
  bool named = false;
};

// A balance figure of a skill level.
struct LevelRow {
  std::string field;
  std::string label;
  int64_t balance::LevelFigures::*value;
};

// The compared values, in the order the changes list them; built once.
const std::vector<GroupRow>& groupRows();
const std::vector<SectionRow>& sectionRows();
const std::vector<LevelRow>& levelRows();

// "12", "YES", "CF"; "NONE" for no value or no letters.
std::string valueText(const Value& value);
// The difference of two counts as "+3" or "-2"; empty unless both are counts.
std::string differenceText(const Value& before, const Value& after);

}  // namespace compare
