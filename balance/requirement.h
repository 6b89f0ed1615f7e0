#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace balance {

// What a rule's field is checked against.
enum class RuleScope {
  level,    // each section and skill level
  group,    // each section and skill group
  section,  // each section once
  hub,      // each hub's totals per level
  total,    // each FILE's totals per level
};

enum class RuleOp { less, lessOrEqual, greater, greaterOrEqual, equal, notEqual };

// One --require rule: FIELD OP NUMBER.
struct Requirement {
  std::string text;   // as given, for the messages
  RuleScope scope = RuleScope::level;
  std::string field;  // without its hub: or total: prefix; a heading in upper case
  RuleOp op = RuleOp::less;
  long double number = 0;

  // Whether a value meets the rule; a null value never does.
  bool metBy(std::optional<long double> value) const;
};

// The rule, or nothing when it cannot be read.
std::optional<Requirement> parseRequirement(std::string_view text);

}  // namespace balance
