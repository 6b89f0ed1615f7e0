// Report sections on standard output: CR LF becomes LF wherever the pieces
// of a section split, and nothing else changes.
#include "cli/standard_output_target.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using cli::LineEnds;
using cli::StandardOutputTarget;

std::string through(LineEnds ends, const std::vector<std::vector<std::string>>& sections) {
  std::ostringstream out;
  StandardOutputTarget target(out, ends);
  for (const std::vector<std::string>& pieces : sections) {
    target.beginSection("ignored.txt");
    for (const std::string& piece : pieces) target.append(piece);
    target.endSection();
  }
  return out.str();
}

TEST(StandardOutputTarget, LineFeedsWhereverThePiecesSplit) {
  struct Case {
    std::vector<std::vector<std::string>> sections;
    std::string expected;
  };
  const Case cases[] = {
      {{{"EXITS\r\nDOORS :\r\n"}}, "EXITS\nDOORS :\n"},
      {{{"EXITS\r", "\nDOORS\r", "\n"}}, "EXITS\nDOORS\n"},
      {{{"\r\n\r\n\r\n"}}, "\n\n\n"},
      // A CR without its LF stays, also at the end of a section.
      {{{"A\rB\r"}, {"\nC"}}, "A\rB\r\nC"},
      {{{"A\r", "B"}}, "A\rB"},
      {{{"\r\r\n"}}, "\r\n"},
      {{{""}, {}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(through(LineEnds::lineFeed, c.sections), c.expected) << c.expected;
  EXPECT_EQ(through(LineEnds::asWritten, {{"A\r", "\nB\r\n"}}), "A\r\nB\r\n");
}

}  // namespace
