// CSV fields are quoted only when they must be, as RFC 4180 says.
#include "rendering/census_csv.h"

#include <gtest/gtest.h>

namespace {

TEST(CensusCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const std::pair<std::string, std::string> cases[] = {
      {"HEXSAMPL.WAD", "HEXSAMPL.WAD"},
      {"", ""},
      {"WARRIOR, PRIEST", "\"WARRIOR, PRIEST\""},
      {"MY \"BEST\".WAD", "\"MY \"\"BEST\"\".WAD\""},
      {"A\rB", "\"A\rB\""},
      {"A\nB", "\"A\nB\""},
      {"C:\\HEXEN\\A.WAD", "C:\\HEXEN\\A.WAD"},
  };
  for (const auto& [text, field] : cases) EXPECT_EQ(rendering::csvField(text), field) << text;
}

}  // namespace
