/*
 * Stands between the programs and a Console: it filters text, gathers it in pending_ and tracks
 * the cursor column. Nothing gathered is visible until flush hands it over, so clearing, sounding
 * a tone and reading each flush first to keep the output in order. Questions repeat until the
 * answer parses, or leave by the exception thrown at the end of input.
 */
#include "console/dialogue.h"

#include "text/answer_parsing.h"
#include "platform/errors.h"
#include "text/screen_text.h"

namespace console {

namespace {

constexpr int kScreenWidth = 80;

// Screen columns taken by safe text: one per character, not per byte.
int columnsOf(std::string_view safeText) {
  int columns = 0;
  for (char c : safeText) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character: C3 A9 takes one column, not two.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

}  // namespace

void Dialogue::show(std::string_view text) {
  size_t before = pending_.size();
  text::appendScreenSafe(pending_, text);
  // Counts what the filter appended, not what was passed in, since the filtered text is what moves
  // the cursor.
  column_ += columnsOf(std::string_view(pending_).substr(before));
}

void Dialogue::flush() {
  if (pending_.empty()) return;
  console_.show(pending_);
  pending_.clear();
}

void Dialogue::clearScreen() {
  flush();
  console_.clear();
  column_ = 1;
}

void Dialogue::say(std::string_view text) {
  show(text);
  pending_ += '\n';
  column_ = 1;
  flush();
}

void Dialogue::sayMade(std::string_view lines) {
  pending_.append(lines);
  // Holds only because the lines passed in end with '\n'.
  column_ = 1;
  flush();
}

void Dialogue::warn(std::string_view text) {
  say(text);
  console_.warning(text::screenSafe(text));
}

void Dialogue::sayInline(std::string_view text) { show(text); }

void Dialogue::tabTo(int column) {
  // 81 wraps to 1 and 80 stays 80; 0 comes out as 0 and is raised to 1 below.
  column = (column - 1) % kScreenWidth + 1;
  if (column < 1) column = 1;
  if (column_ > column) {
    pending_ += '\n';
    column_ = 1;
  }
  if (column_ < column) {
    pending_.append(static_cast<size_t>(column - column_), ' ');
    column_ = column;
  }
}

void Dialogue::beep(Tone tone) {
  flush();
  console_.tone(tone.hertz, tone.ticks);
}

std::string Dialogue::readAnswerLine(std::string_view prompt, bool fileName) {
  sayInline(prompt);
  sayInline("? ");
  flush();
  std::optional<std::string> line = fileName ? console_.readFileNameLine() : console_.readLine();
  column_ = 1;
  if (!line) throw platform::ProgramEnd{};
  return *line;
}

std::string Dialogue::askValue(std::string_view prompt, bool fileName) {
  for (;;) {
    std::string line = readAnswerLine(prompt, fileName);
    // Tested before parsing, so that a line the console cut short is not taken for an answer.
    if (line.size() <= kLongestLine) {
      if (std::optional<std::string> value = text::parseAnswer(line)) return *value;
    }
    say("Redo from start");
  }
}

std::string Dialogue::ask(std::string_view prompt) { return askValue(prompt, false); }

std::string Dialogue::askFileName(std::string_view prompt) { return askValue(prompt, true); }

int16_t Dialogue::askNumber(std::string_view prompt) {
  for (;;) {
    std::string line = readAnswerLine(prompt);
    text::NumberAnswer answer = line.size() <= kLongestLine ? text::parseNumberAnswer(line) : text::NumberAnswer{};
    if (answer.status == text::NumberStatus::ok) return answer.value;
    if (answer.status == text::NumberStatus::overflow) say("Overflow");
    say("Redo from start");
  }
}

}  // namespace console
