/*
 * Checks that a number's text starts with a blank or a minus sign.
 */
#include "wadtools/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(NumberText, BlankOrMinusThenDigits) {
  // INT64_MIN is here because its magnitude, one more than INT64_MAX, does not fit in an int64_t.
  const std::vector<std::pair<int64_t, std::string>> cases = {
      {0, " 0"},
      {12, " 12"},
      {-7, "-7"},
      {987, " 987"},
      {INT64_MAX, " 9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(wadtools::numberText(value), text);
    EXPECT_EQ(wadtools::printedNumber(value), text + " ");
  }
}

}  // namespace
