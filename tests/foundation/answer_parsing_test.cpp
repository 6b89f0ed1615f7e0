/*
 * Checks how a typed line becomes a value, first in the parsing functions and then in the dialogue
 * that asks with them. The parsers report a line they cannot use instead of asking again; the
 * dialogue shows the message, repeats the prompt and reads the next line. The dialogue tests feed
 * scripted lines and compare the whole transcript, so the order of prompts, echoed input and
 * messages counts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/scripted_console.h"
#include "text/answer_parsing.h"
#include "console/dialogue.h"
#include "platform/errors.h"

namespace {

using testing_support::ScriptedConsole;
using text::NumberStatus;

struct AnswerCase {
  std::string line;
  std::optional<std::string> value;  // nothing: "Redo from start"
};

// A quote has a meaning only as the first character after the leading blanks: ab"c keeps it as
// text. Quoted text may hold commas and keeps its blanks, and without a closing quote it runs to
// the end of the line. Outside quotes a comma calls for a redo even when nothing follows it.
TEST(ParseAnswer, TakesOneValueFromTheLine) {
  const std::vector<AnswerCase> cases = {
      {"", ""},
      {"   ", ""},
      {"REPORT.TXT", "REPORT.TXT"},
      {"  \t quit  ", "quit"},
      {"my map.wad", "my map.wad"},
      {"a,b", std::nullopt},
      {"abc,", std::nullopt},
      {",", std::nullopt},
      {"\"a,b\"", "a,b"},
      {"\t\"  a,b  \"   ", "  a,b  "},
      {"\"\"", ""},
      {"\"a,b\"x", std::nullopt},
      {"\"a\" ,", std::nullopt},
      {"\"a\"\"b\"", std::nullopt},
      {"\"no closing quote, kept  ", "no closing quote, kept  "},
      {"ab\"c", "ab\"c"},
      // Leading tabs are skipped like blanks, but a trailing tab is no blank:
      // it stays in the value, or after a quote it needs a redo.
      {"\t\tquit", "quit"},
      {"quit\t", "quit\t"},
      {"quit \t ", "quit \t"},
      {" \t\"a\"\t", std::nullopt},
      {"\"a\"  ", "a"},
  };
  for (const AnswerCase& c : cases) {
    EXPECT_EQ(text::parseAnswer(c.line), c.value) << "line [" << c.line << "]";
  }
}

struct NumberCase {
  std::string line;
  NumberStatus status;
  // Compared only when the status is ok; the 0 in the other rows is a filler.
  int value;
};

TEST(ParseNumberAnswer, RoundsHalfToEvenAndRefusesWhatIsNotANumber) {
  const std::vector<NumberCase> cases = {
      {"", NumberStatus::ok, 0},
      {"   ", NumberStatus::ok, 0},
      {"12", NumberStatus::ok, 12},
      {" \t7  ", NumberStatus::ok, 7},
      {"+5", NumberStatus::ok, 5},
      {"-5", NumberStatus::ok, -5},
      {"2.5", NumberStatus::ok, 2},
      {"3.5", NumberStatus::ok, 4},
      {"2.6", NumberStatus::ok, 3},
      {"2.4", NumberStatus::ok, 2},
      {"0.5", NumberStatus::ok, 0},
      {"-2.5", NumberStatus::ok, -2},
      {"-3.5", NumberStatus::ok, -4},
      {".5", NumberStatus::ok, 0},
      {"5.", NumberStatus::ok, 5},
      {"1e2", NumberStatus::ok, 100},
      {"1.5E1", NumberStatus::ok, 15},
      {"25e-1", NumberStatus::ok, 2},
      {"1e-400", NumberStatus::ok, 0},
      {"32767", NumberStatus::ok, 32767},
      {"32767.4", NumberStatus::ok, 32767},
      {"-32768", NumberStatus::ok, -32768},
      {"-32768.5", NumberStatus::ok, -32768},
      {"40000", NumberStatus::overflow, 0},
      {"32767.5", NumberStatus::overflow, 0},
      {"32768", NumberStatus::overflow, 0},
      {"-32769", NumberStatus::overflow, 0},
      {"1e400", NumberStatus::overflow, 0},
      {"-1e400", NumberStatus::overflow, 0},
      {"0.001e400", NumberStatus::overflow, 0},
      {"1000e-400", NumberStatus::ok, 0},
      {"1e-310", NumberStatus::ok, 0},
      {"1e99999999999999999999", NumberStatus::overflow, 0},
      {"-1e-99999999999999999999", NumberStatus::ok, 0},
      {std::string(400, '9'), NumberStatus::overflow, 0},
      {"0." + std::string(400, '0') + "1", NumberStatus::ok, 0},
      {"99999999999999999999", NumberStatus::overflow, 0},
      {"x", NumberStatus::redo, 0},
      {"5x", NumberStatus::redo, 0},
      {"5 5", NumberStatus::redo, 0},
      {"1,2", NumberStatus::redo, 0},
      {"+", NumberStatus::redo, 0},
      {"-", NumberStatus::redo, 0},
      {".", NumberStatus::redo, 0},
      {"0x10", NumberStatus::redo, 0},
      // The same blanks and tabs around a number: a trailing tab is no blank.
      {"\t\t7", NumberStatus::ok, 7},
      {"7\t", NumberStatus::redo, 0},
      {" 7 \t", NumberStatus::redo, 0},
  };
  for (const NumberCase& c : cases) {
    text::NumberAnswer answer = text::parseNumberAnswer(c.line);
    EXPECT_EQ(answer.status, c.status) << "line [" << c.line << "]";
    // With any other status the number is left unchecked, as there is no value a caller could use.
    if (c.status == NumberStatus::ok) {
      EXPECT_EQ(answer.value, c.value) << "line [" << c.line << "]";
    }
  }
}

// Two bad lines in a row show that the redo repeats for as long as needed, with the full prompt
// each time. The value returned has lost its quotes, while the transcript shows the line as typed.
TEST(Ask, RedoesFromStartUntilTheLineHoldsOneValue) {
  ScriptedConsole console({"a,b", "\"a,b\"x", "\"a,b\""});
  console::Dialogue dialogue(console);
  EXPECT_EQ(dialogue.ask("NAME"), "a,b");
  EXPECT_EQ(console.transcript,
            "NAME? a,b\n"
            "Redo from start\n"
            "NAME? \"a,b\"x\n"
            "Redo from start\n"
            "NAME? \"a,b\"\n");
}

// An overflow prints its own line and then the redo message; text that is no number prints the
// redo message alone. The lowest value is a valid answer, so it cannot double as a sign of
// failure.
TEST(AskNumber, ShowsOverflowBeforeRedoAndAcceptsTheLowestValue) {
  ScriptedConsole console({"40000", "32767.5", "x", "-32768"});
  console::Dialogue dialogue(console);
  EXPECT_EQ(dialogue.askNumber("SKILL"), -32768);
  EXPECT_EQ(console.transcript,
            "SKILL? 40000\n"
            "Overflow\n"
            "Redo from start\n"
            "SKILL? 32767.5\n"
            "Overflow\n"
            "Redo from start\n"
            "SKILL? x\n"
            "Redo from start\n"
            "SKILL? -32768\n");
}

// Just pressing Enter counts as an answer, so the prompt is not repeated and callers cannot tell
// it from a typed 0.
TEST(AskNumber, EmptyAnswerIsZero) {
  ScriptedConsole console({""});
  console::Dialogue dialogue(console);
  EXPECT_EQ(dialogue.askNumber("SKILL"), 0);
}

// A console with no lines left stands for the end of input. It raises ProgramEnd rather than
// giving an empty answer, which would pass as a real one, or as 0 for a number.
TEST(Ask, EndOfInputEndsTheProgram) {
  ScriptedConsole console;
  console::Dialogue dialogue(console);
  EXPECT_THROW(dialogue.ask("NAME"), platform::ProgramEnd);
  EXPECT_THROW(dialogue.askNumber("SKILL"), platform::ProgramEnd);

  // Input that ends while a line is being redone ends the program too.
  ScriptedConsole redo({"a,b"});
  console::Dialogue redoDialogue(redo);
  EXPECT_THROW(redoDialogue.ask("NAME"), platform::ProgramEnd);
  // The second prompt was already shown when the input ran out, so the transcript stops right
  // after it.
  EXPECT_EQ(redo.transcript, "NAME? a,b\nRedo from start\nNAME? ");
}

}  // namespace
