/*
 * Reads a --require rule into a field, an operator, a number and the scope it is checked in, and
 * later tests a value against it. Parsing splits the text at the operator, reads the number on the
 * right, then lets the name on the left decide the scope. Text that does not fit yields nothing
 * rather than a partly filled rule.
 */
#include "balance/requirement.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "census/thing_catalogue.h"

namespace balance {

namespace {

// Figures that exist per skill level; these alone may take a hub: or total: prefix.
constexpr std::array<std::string_view, 9> kLevelFields = {
    "monsters",  "monster_hp", "health",        "armor",      "blue_mana",
    "green_mana", "mana",      "hp_per_health", "hp_per_mana"};
constexpr std::array<std::string_view, 6> kSectionFields = {"exits", "ends", "crushers",
                                                            "teleporters", "movers", "reject_size"};

bool listed(std::string_view field, std::span<const std::string_view> fields) {
  return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// A heading of the MONSTERS, AMMO, OTHER or ITEMS row, in upper case.
std::optional<std::string> rowHeading(std::string_view field) {
  // Headings match in either case, so "kom" finds "KOM"; the names in the lists above must be
  // given in lower case.
  std::string upper(field);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (census::CatalogueRow row : {census::CatalogueRow::monsters, census::CatalogueRow::ammo,
                                   census::CatalogueRow::other, census::CatalogueRow::items}) {
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) {
      if (slot.heading == upper) return upper;
    }
  }
  return std::nullopt;
}

// Other white space is not trimmed, so a trailing newline makes the number unreadable.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// An integer or a decimal: digits, with an optional sign and one point
// between digits.
std::optional<long double> numberOf(std::string_view text) {
  size_t at = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  size_t digits = 0, point = 0;
  for (size_t i = at; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++digits;
    } else if (text[i] == '.' && point == 0 && digits > 0 && i + 1 < text.size()) {
      // A point needs a digit before it, so its index is at least 1 and 0 can mean that none was
      // seen. ".5", "5." and "1.2.3" are all refused.
      point = i;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign has no digits and is refused; the upper limit keeps the value within what stold
  // can return without throwing.
  if (digits == 0 || digits > 30) return std::nullopt;
  return std::stold(std::string(text));
}

}  // namespace

bool Requirement::metBy(std::optional<long double> value) const {
  // A missing value, such as a ratio with divisor 0, fails even a != rule.
  if (!value) return false;
  switch (op) {
    case RuleOp::less:
      return *value < number;
    case RuleOp::lessOrEqual:
      return *value <= number;
    case RuleOp::greater:
      return *value > number;
    case RuleOp::greaterOrEqual:
      return *value >= number;
    case RuleOp::equal:
      // Equality is exact, with no tolerance for rounding.
      return *value == number;
    case RuleOp::notEqual:
      break;
  }
  return *value != number;
}

std::optional<Requirement> parseRequirement(std::string_view text) {
  const std::string_view rule = trimmed(text);
  const size_t opAt = rule.find_first_of("<>=!");
  if (opAt == std::string_view::npos) return std::nullopt;
  Requirement requirement;
  requirement.text = std::string(rule);
  // A lone "=" or "!" gets length 1 and matches none of the operators below, so the rule is
  // refused.
  size_t opLength = opAt + 1 < rule.size() && rule[opAt + 1] == '=' ? 2 : 1;
  const std::string_view op = rule.substr(opAt, opLength);
  if (op == "<") requirement.op = RuleOp::less;
  else if (op == "<=") requirement.op = RuleOp::lessOrEqual;
  else if (op == ">") requirement.op = RuleOp::greater;
  else if (op == ">=") requirement.op = RuleOp::greaterOrEqual;
  else if (op == "==") requirement.op = RuleOp::equal;
  else if (op == "!=") requirement.op = RuleOp::notEqual;
  else return std::nullopt;
  std::optional<long double> number = numberOf(trimmed(rule.substr(opAt + opLength)));
  if (!number) return std::nullopt;
  requirement.number = *number;

  std::string_view field = trimmed(rule.substr(0, opAt));
  bool totals = false;
  if (field.starts_with("hub:") || field.starts_with("total:")) {
    requirement.scope = field.starts_with("hub:") ? RuleScope::hub : RuleScope::total;
    // Trimmed again so that "hub: monsters" reads like "hub:monsters".
    field = trimmed(field.substr(field.find(':') + 1));
    totals = true;
  }
  // Without a prefix the scope keeps its default, level.
  if (listed(field, kLevelFields)) {
    requirement.field = std::string(field);
    return requirement;
  }
  // Totals hold only level figures, so a prefix on any other field is refused.
  if (totals) return std::nullopt;
  if (listed(field, kSectionFields)) {
    requirement.scope = RuleScope::section;
    requirement.field = std::string(field);
    return requirement;
  }
  requirement.scope = RuleScope::group;
  if (field == "coop_starts" || field == "deathmatch_starts") {
    requirement.field = std::string(field);
    return requirement;
  }
  // Tried last, so the fixed names take precedence over a heading: "kom>=1" ends here as field
  // "KOM" in group scope.
  std::optional<std::string> heading = rowHeading(field);
  if (!heading) return std::nullopt;
  requirement.field = *heading;
  return requirement;
}

}  // namespace balance
