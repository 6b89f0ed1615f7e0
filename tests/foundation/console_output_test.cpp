#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_console.h"
#include "console/console.h"
#include "console/dialogue.h"
#include "text/screen_text.h"

namespace {

using namespace std::string_literals;
using testing_support::ScriptedConsole;

TEST(TabTo, PadsToTheColumnAndEndsTheLineWhenAlreadyPastIt) {
  struct Case {
    std::string before;
    int column;
    std::string shown;  // after `before`
    int cursor;
  };
  const std::vector<Case> cases = {
      {"abc", 10, "      ", 10},
      {"abc", 4, "", 4},
      {"abcdefghi", 5, "\n    ", 5},
      {"abcdefghi", 1, "\n", 1},
      {"", 80, std::string(79, ' '), 80},
      {"", 85, "    ", 5},
      {"abc", 81, "\n", 1},
      // A two-byte character takes one column; a control byte is shown as one "?".
      {"\xC3\xA9", 4, "  ", 4},
      {"\x01", 4, "  ", 4},
  };
  for (const Case& c : cases) {
    ScriptedConsole console;
    console::Dialogue dialogue(console);
    dialogue.sayInline(c.before);
    dialogue.flush();
    std::string shownBefore = console.transcript;
    dialogue.tabTo(c.column);
    dialogue.flush();
    EXPECT_EQ(console.transcript.substr(shownBefore.size()), c.shown) << "[" << c.before << "] to " << c.column;
    // Tabbing to the cursor's own column shows nothing; any other column would.
    dialogue.tabTo(c.cursor);
    dialogue.flush();
    EXPECT_EQ(console.transcript.substr(shownBefore.size()), c.shown) << "cursor after [" << c.before << "] to "
                                                                       << c.column;
  }
}

TEST(TabTo, CountsFromTheStartOfTheLineAfterSayAndAfterAnAnswer) {
  ScriptedConsole console({"answer"});
  console::Dialogue dialogue(console);
  dialogue.say("a long line");
  dialogue.tabTo(3);
  dialogue.ask("Q");
  dialogue.tabTo(2);
  dialogue.flush();
  EXPECT_EQ(console.transcript, "a long line\n  Q? answer\n ");
}

// The bytes as hex, so a failure shows no raw control bytes.
std::string hexOf(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char b : bytes) hex += std::string{digits[b >> 4], digits[b & 15], ' '};
  return hex;
}

TEST(ScreenSafe, ShowsControlsAndBrokenUtf8AsQuestionMarks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MAP01 contains 12 bytes.", "MAP01 contains 12 bytes."},
      {"a\0b"s, "a?b"},
      {"\x01\x1F\x7F\t\r\n", "??????"},
      {"\x1B[2J", "?[2J"},
      // Well-formed UTF-8 passes: two, three and four bytes.
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xC2\xA0", "\xC2\xA0"},
      // C1 controls are well-formed UTF-8 but are controls: one "?" each.
      {"\xC2\x80", "?"},
      {"a\xC2\x9B" "b", "a?b"},
      // Bytes that are not part of well-formed UTF-8: one "?" each.
      {"\x80", "?"},
      {"\x9B[2J", "?[2J"},
      {"\xFF\xFE", "??"},
      {"\xC3", "?"},
      {"\xC3" "A", "?A"},
      {"\xC0\xAF", "??"},
      {"\xE0\x80\xAF", "???"},
      {"\xED\xA0\x80", "???"},
      {"\xF4\x90\x80\x80", "????"},
      {"\xE2\x82", "??"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(text::screenSafe(bytes), shown) << "bytes " << hexOf(bytes);
}

TEST(Dialogue, FiltersEveryTextItShows) {
  ScriptedConsole console({"x"});
  console::Dialogue dialogue(console);
  dialogue.say("A\x1B[2J");
  dialogue.sayInline("\a");
  dialogue.ask("P\x07");
  EXPECT_EQ(console.transcript, "A?[2J\n?P?? x\n");
}

}  // namespace
