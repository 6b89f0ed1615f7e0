/*
 * Turns a typed line into a text answer or a 16-bit number. Both parsers skip leading blanks and
 * tabs, take a value from the front, then accept nothing but blanks after it; anything else
 * rejects the line.
 */
#include "wadtools/answer_parsing.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace wadtools {

namespace {

bool isBlank(char c) { return c == ' '; }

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
  // A lone sign or point is no number, while "5." and ".5" are.
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    // The exponent is scanned with its own index, so "12E" counts as the two characters "12" and
    // the E is left over for the caller to reject.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t exponentDigits = 0;
    while (j < s.size() && isDigit(s[j])) ++j, ++exponentDigits;
    if (exponentDigits > 0) i = j;
  }
  return i;
}

}  // namespace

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
    // At a comma, `rest` points to the comma itself, so "A,B" is rejected below; only quotes let a
    // comma into the value.
    rest = end;
  }
  for (; rest < line.size(); ++rest) {
    if (!isBlank(line[rest])) return std::nullopt;
  }
  return value;
}

NumberAnswer parseNumberAnswer(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  std::string_view rest = line.substr(i);
  size_t length = numberLength(rest);
  double value = 0;
  // With no number at the front the value stays 0, so an empty line answers 0.
  if (length > 0) {
    value = std::strtod(std::string(rest.substr(0, length)).c_str(), nullptr);
  }
  for (size_t k = length; k < rest.size(); ++k) {
    if (!isBlank(rest[k])) return {NumberStatus::redo, 0};
  }
  // Halfway values go to the even neighbour (the default rounding mode).
  std::fesetround(FE_TONEAREST);
  double rounded = std::nearbyint(value);
  // The range is tested after rounding and before the cast, which is undefined for values that do
  // not fit: 32767.5 rounds to 32768 and overflows, while -32768.5 rounds to -32768 and passes.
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

// Only the answer is converted, so `word` must be given in capitals.
bool isAnswer(std::string_view answer, std::string_view word) { return upperCase(answer) == word; }

}  // namespace wadtools
