/*
 * Carries on the question-and-answer dialogue over a Console. Text passes through show, which
 * cleans it, gathers it in pending_ and keeps column_ in step; flush hands it on before a read,
 * clear or tone, so the order on screen holds. Answers come in through readAnswerLine and are
 * asked for again until parseAnswer or parseNumberAnswer accepts them. The file questions build on
 * ask, keep their names in a shared PassNames and understand SAME and QUIT. QUIT and the end of
 * input leave by throwing ProgramEnd.
 */
#include "wadtools/dialogue.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

#include "wadtools/errors.h"

namespace wadtools {

namespace {

constexpr int kScreenWidth = 80;

bool isBlank(char c) { return c == ' '; }

// Screen columns taken by safe text: one per character, not per byte.
int columnsOf(std::string_view safeText) {
  int columns = 0;
  for (char c : safeText) {
    // Skips UTF-8 continuation bytes (10xxxxxx), so C3 A9 adds one column.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of a decimal number at the start of `s` (sign, digits, point,
// fraction, exponent), or 0 when there is none.
size_t numberLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t exponentDigits = 0;
    while (j < s.size() && isDigit(s[j])) ++j, ++exponentDigits;
    // An exponent counts only with digits: "12E" gives length 2, and parseNumberAnswer then
    // refuses the left-over "E".
    if (exponentDigits > 0) i = j;
  }
  return i;
}

}  // namespace

void Dialogue::show(std::string_view text) {
  size_t before = pending_.size();
  appendScreenSafe(pending_, text);
  // Counts the cleaned bytes, not those of `text`, since a bad byte has become a "?" with a column
  // of its own.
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
  // Added without show, which would turn the line end into "?".
  pending_ += '\n';
  column_ = 1;
  flush();
}

void Dialogue::sayInline(std::string_view text) { show(text); }

void Dialogue::tabTo(int column) {
  // 95 becomes 15 and 80 stays 80; zero and negative values end up at 1 through the next line.
  column = (column - 1) % kScreenWidth + 1;
  if (column < 1) column = 1;
  // From column 20 to column 10: the line ends, then nine blanks lead to column 10.
  if (column_ > column) {
    pending_ += '\n';
    column_ = 1;
  }
  if (column_ < column) {
    pending_.append(static_cast<size_t>(column - column_), ' ');
    column_ = column;
  }
}

void Dialogue::beep(int hertz, int ticks) {
  flush();
  console_.tone(hertz, ticks);
}

std::string Dialogue::readAnswerLine(std::string_view prompt) {
  sayInline(prompt);
  sayInline("? ");
  flush();
  std::optional<std::string> line = console_.readLine();
  // The end of the answer's line leaves the cursor at the start of a new one.
  column_ = 1;
  if (!line) throw ProgramEnd{};
  return *line;
}

std::string Dialogue::ask(std::string_view prompt) {
  for (;;) {
    std::string line = readAnswerLine(prompt);
    if (std::optional<std::string> value = parseAnswer(line)) return *value;
    say("Redo from start");
  }
}

int16_t Dialogue::askNumber(std::string_view prompt) {
  for (;;) {
    NumberAnswer answer = parseNumberAnswer(readAnswerLine(prompt));
    if (answer.status == NumberStatus::ok) return answer.value;
    if (answer.status == NumberStatus::overflow) say("Overflow");
    say("Redo from start");
  }
}

// Takes a quoted text, or everything up to a comma, and lets only spaces follow. A quoted "A, B"
// gives the text with its comma, while a bare A,B is refused because the comma is left over. An
// empty line gives an empty value, not a refusal.
std::optional<std::string> parseAnswer(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string value;
  size_t rest = 0;
  if (i < line.size() && line[i] == '"') {
    size_t close = line.find('"', i + 1);
    // An unclosed quote takes the rest of the line, trailing blanks included.
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    value = line.substr(i + 1, close - i - 1);
    rest = close + 1;
  } else {
    size_t comma = line.find(',', i);
    size_t end = comma == std::string_view::npos ? line.size() : comma;
    value = line.substr(i, end - i);
    while (!value.empty() && isBlank(value.back())) value.pop_back();
    rest = end;
  }
  for (; rest < line.size(); ++rest) {
    if (!isBlank(line[rest])) return std::nullopt;
  }
  return value;
}

// An empty or blank line counts as 0; text with no number, or with more than spaces after the
// number, gives redo.
NumberAnswer parseNumberAnswer(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string_view rest = line.substr(i);
  size_t length = numberLength(rest);
  double value = 0;
  if (length > 0) {
    // strtod sees only the measured part, so its hexadecimal and "inf" forms stay out: "0x10" is
    // measured as "0" and then refused for the "x".
    value = std::strtod(std::string(rest.substr(0, length)).c_str(), nullptr);
  }
  for (size_t k = length; k < rest.size(); ++k) {
    if (!isBlank(rest[k])) return {NumberStatus::redo, 0};
  }
  // Halfway values go to the even neighbour (the default rounding mode).
  std::fesetround(FE_TONEAREST);
  double rounded = std::nearbyint(value);
  // The range applies after rounding: 32767.5 becomes 32768 and overflows, -32768.5 becomes -32768
  // and fits, and 1E999 turns infinite and overflows.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return {NumberStatus::overflow, 0};
  return {NumberStatus::ok, static_cast<int16_t>(rounded)};
}

std::string upperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Only the answer is upper-cased, so `word` must be given in capitals.
bool isAnswer(std::string_view answer, std::string_view word) { return upperCase(answer) == word; }

std::optional<std::string> fileNameProblem(std::string_view name, FileKind kind) {
  if (name.empty()) return "OOPS! A FILE NAME THEN ENTER.";
  if (name.size() < 3) return std::nullopt;
  // The last three characters are tested without a dot, so "MYWAD" is refused just as "MAP.WAD"
  // is.
  std::string last = upperCase(name.substr(name.size() - 3));
  for (const char* refused : {"WAD", "SYS", "COM", "EXE", "BAT"}) {
    if (last == refused) {
      return std::string(kind == FileKind::text ? "OOPS! TEXT FILE. NOT " : "OOPS! DIRECTORY FILE. NOT ") +
             refused + " FILE!!! TRY AGAIN";
    }
  }
  return std::nullopt;
}

std::string wadBaseName(std::string_view path) {
  size_t separator = path.find_last_of("\\/");
  return upperCase(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

void PassNames::rememberForNextPass() {
  previousText = currentText;
  previousWad = currentWad;
}

std::string askTextFileName(Dialogue& dialogue, PassNames& names, std::string_view banner) {
  for (;;) {
    dialogue.say(banner);
    dialogue.say("");
    dialogue.say(names.currentText);
    dialogue.say(names.currentWad);
    dialogue.say("");
    // Stored before any check, so a refused name shows in the banner block of the next round.
    names.currentText = dialogue.ask("FILE NAME OF TEXT FILE TO BE GENERATED (.TXT): ");
    std::optional<std::string> problem = fileNameProblem(names.currentText, FileKind::text);
    if (!problem && isAnswer(names.currentText, "SAME")) {
      names.currentText = names.previousText;
      // No earlier name to stand for: refused like an empty name.
      if (names.currentText.empty()) problem = fileNameProblem("", FileKind::text);
    }
    if (problem) {
      dialogue.say(*problem);
      dialogue.beep(100, 10);
      continue;
    }
    if (isAnswer(names.currentText, "QUIT")) throw ProgramEnd{};
    return names.currentText;
  }
}

namespace {

// SAME, QUIT and the ".WAD" check shared by both WAD questions; nothing when refused.
std::optional<WadChoice> takeWadAnswer(Dialogue& dialogue, PassNames& names, std::string answer) {
  // With no earlier name the answer becomes empty and is refused by the ".WAD" test below.
  if (isAnswer(answer, "SAME")) answer = names.previousWad;
  names.currentWad = answer;
  if (isAnswer(answer, "QUIT")) throw ProgramEnd{};
  std::string base = wadBaseName(answer);
  // `base` is in capitals, so "map.wad" passes, while the returned path keeps the typed spelling.
  if (base.size() < 4 || base.compare(base.size() - 4, 4, ".WAD") != 0) {
    dialogue.say("A WAD (.WAD) FILE");
    dialogue.beep(100, 20);
    return std::nullopt;
  }
  return WadChoice{answer, base, {}, false};
}

}  // namespace

WadChoice askWadName(Dialogue& dialogue, PassNames& names) {
  for (;;) {
    dialogue.say("");
    if (auto choice = takeWadAnswer(dialogue, names, dialogue.ask("File to be examined (.WAD): "))) return *choice;
  }
}

WadChoice askViewerWadName(Dialogue& dialogue, PassNames& names) {
  for (;;) {
    dialogue.say("Hexen version of MAPSCOUT");
    dialogue.say("");
    dialogue.say(names.currentWad);
    dialogue.say("");
    if (auto choice = takeWadAnswer(dialogue, names, dialogue.ask("WAD File to be examined (.WAD): "))) return *choice;
  }
}

bool askYesNo(Dialogue& dialogue, std::string_view prompt, bool quitAllowed,
              const std::function<void()>& beforeEachAsk) {
  for (;;) {
    if (beforeEachAsk) beforeEachAsk();
    std::string answer = upperCase(dialogue.ask(prompt));
    if (answer == "Y" || answer == "YES") return true;
    if (answer == "N" || answer == "NO") return false;
    if (answer == "QUIT" && quitAllowed) throw ProgramEnd{};
    // A refused answer gets a tone but no message before the prompt returns.
    dialogue.beep(100, 10);
  }
}

bool askAnotherFile(Dialogue& dialogue, PassNames& names, std::string_view prompt) {
  names.rememberForNextPass();
  return askYesNo(dialogue, prompt, false, [&dialogue] {
    dialogue.clearScreen();
    for (int i = 0; i < 3; ++i) dialogue.say("");
  });
}

}  // namespace wadtools
