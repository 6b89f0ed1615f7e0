/*
 * Checks how a signed 64-bit number becomes report text, with a blank or a minus in front of the
 * digits, and how text is cut or filled with blanks to a field's width. A sweep over small values
 * holds appendNumberField to what numberText followed by appendField gives.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(NumberText, BlankOrMinusThenDigits) {
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0, " 0"},
      {12, " 12"},
      {-7, "-7"},
      {987, " 987"},
      {INT64_MAX, " 9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(text::numberText(value), text);
    EXPECT_EQ(text::printedNumber(value), text + " ");
  }
}

TEST(NumberText, FieldsAreCutOrFilledToTheirWidth) {
  struct Case {
    int64_t value;
    size_t width;
    std::string field;
  };
  const std::vector<Case> cases = {
      {7, 4, " 7  "}, {1234, 4, " 123"}, {999, 4, " 999"}, {-45, 2, "-4"}, {0, 0, ""}, {12, 7, " 12    "},
  };
  for (const Case& c : cases) {
    // The bar stands for text already in the string, which a field must leave alone: 1234 at width
    // 4 gives "| 123", losing its last digit.
    std::string out = "|";
    text::appendNumberField(out, c.value, c.width);
    EXPECT_EQ(out, "|" + c.field) << c.value << " in " << c.width;
  }
  // Small counts take a table of their own: every one, at every width, as a converted number would give.
  for (int64_t value = -1; value <= 1000; ++value) {
    for (size_t width = 0; width <= 5; ++width) {
      std::string field;
      text::appendNumberField(field, value, width);
      std::string converted;
      text::appendField(converted, text::numberText(value), width);
      ASSERT_EQ(field, converted) << value << " in " << width;
    }
  }
  std::string out;
  text::appendField(out, "HEALTH", 3);
  text::appendField(out, "AB", 4);
  EXPECT_EQ(out, "HEAAB  ");
}

}  // namespace
