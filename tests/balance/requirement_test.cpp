// --require rules: what is read and what is refused, and how values meet them.
#include <gtest/gtest.h>

#include <string>

#include "balance/requirement.h"

namespace {

using balance::parseRequirement;
using balance::RuleOp;
using balance::RuleScope;

// The scope follows from the field unless a prefix such as hub: or total: sets it. Spaces around
// the parts are dropped, and a thing's heading is read in either case, so "ett" comes back as
// "ETT".
TEST(RequirementTest, ReadsFieldsScopesAndOperators) {
  struct Case {
    std::string text;
    RuleScope scope;
    std::string field;
    RuleOp op;
    long double number;
  };
  const Case cases[] = {
      {"hp_per_health<=30", RuleScope::level, "hp_per_health", RuleOp::lessOrEqual, 30},
      {"  mana >= 12.5 ", RuleScope::level, "mana", RuleOp::greaterOrEqual, 12.5L},
      {"coop_starts == 1", RuleScope::group, "coop_starts", RuleOp::equal, 1},
      {"ETT < 40", RuleScope::group, "ETT", RuleOp::less, 40},
      {"ett != 0", RuleScope::group, "ETT", RuleOp::notEqual, 0},
      {"exits > 0", RuleScope::section, "exits", RuleOp::greater, 0},
      {"hub:monster_hp < 100000", RuleScope::hub, "monster_hp", RuleOp::less, 100000},
      {"total: health > -1", RuleScope::total, "health", RuleOp::greater, -1},
  };
  for (const Case& c : cases) {
    auto rule = parseRequirement(c.text);
    ASSERT_TRUE(rule) << c.text;
    EXPECT_EQ(rule->scope, c.scope) << c.text;
    EXPECT_EQ(rule->field, c.field) << c.text;
    EXPECT_EQ(rule->op, c.op) << c.text;
    EXPECT_EQ(rule->number, c.number) << c.text;
  }
}

TEST(RequirementTest, RefusesWhatIsNoRule) {
  // A number needs digits on both sides of its point, so "1." and ".5" fail. Some fields are known
  // but refused with a wider scope: exits is a valid field alone, hub:exits is not.
  for (const char* text : {"", "monsters", "monsters > ", "monsters >> 3", "monsters = 3", "monsters < 3x",
                           "monsters < 1.", "monsters < .5", "nothing < 3", "hub:exits > 0", "hub:ETT > 0",
                           "total:coop_starts > 0", "< 3", "monsters =< 3", "monsters < 1.2.3"}) {
    EXPECT_FALSE(parseRequirement(text)) << text;
  }
}

TEST(RequirementTest, ValuesMeetRulesExactlyAndNullNever) {
  auto rule = parseRequirement("hp_per_health <= 22.32");
  ASSERT_TRUE(rule);
  // 22.32 has no exact binary form, so this holds only if the parsed number is not below the long
  // double quotient 2232 / 100.
  EXPECT_TRUE(rule->metBy(2232.0L / 100.0L));
  EXPECT_FALSE(rule->metBy(2233.0L / 100.0L));
  EXPECT_FALSE(rule->metBy(std::nullopt));
  auto unequal = parseRequirement("armor != 0");
  ASSERT_TRUE(unequal);
  // A missing value fails even "!=", where treating it as merely different from 0 would pass.
  EXPECT_FALSE(unequal->metBy(std::nullopt));
  EXPECT_TRUE(unequal->metBy(3));
  EXPECT_FALSE(unequal->metBy(0));
}

}  // namespace
