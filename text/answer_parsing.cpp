#include "text/answer_parsing.h"

#include <charconv>
#include <algorithm>
#include <cmath>

namespace text {

namespace {

// Only the blank counts after a value. Before it tabs are skipped too, so
// "\tquit" is "quit" but "quit\t" keeps its tab: the answer rules, kept on purpose.
bool isBlank(char c) { return c == ' '; }

bool isLeadingBlank(char c) { return c == ' ' || c == '\t'; }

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
    if (exponentDigits > 0) i = j;
  }
  return i;
}

// Whether a number too far from zero for a double is too large, rather than
// so small that it reads as 0: the place of its first significant digit
// together with its exponent tells.
bool tooLargeForDouble(std::string_view number) {
  size_t e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view text = number.substr(e + 1);
    bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
    // An exponent beyond even a long long: its sign alone decides.
    if (std::from_chars(text.data(), text.data() + text.size(), exponent).ec != std::errc{}) return !negative;
    if (negative) exponent = -exponent;
  }
  // A mantissa of zeros is 0, never out of range, so a significant digit exists.
  size_t point = std::min(mantissa.find('.'), mantissa.size());
  size_t first = mantissa.find_first_of("123456789");
  // The value is 0.d… × 10^(place + exponent).
  long long place = first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
  return place > -exponent;
}

// The value of a number `numberLength` accepted, as strtod reads it in the
// "C" locale; beyond a double's range, infinity or 0.
double numberValue(std::string_view number) {
  // from_chars takes no plus sign.
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  std::from_chars_result result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) return tooLargeForDouble(number) ? HUGE_VAL : 0.0;
  return value;
}

}  // namespace

std::optional<std::string> parseAnswer(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && isLeadingBlank(line[i])) ++i;
  std::string value;
  size_t rest = 0;
  if (i < line.size() && line[i] == '"') {
    size_t close = line.find('"', i + 1);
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

NumberAnswer parseNumberAnswer(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && isLeadingBlank(line[i])) ++i;
  std::string_view rest = line.substr(i);
  size_t length = numberLength(rest);
  double value = length > 0 ? numberValue(rest.substr(0, length)) : 0.0;
  for (size_t k = length; k < rest.size(); ++k) {
    if (!isBlank(rest[k])) return {NumberStatus::redo, 0};
  }
  // Halfway values go to the even neighbour: the default rounding mode,
  // which nothing in the programs changes.
  double rounded = std::nearbyint(value);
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

bool isAnswer(std::string_view answer, std::string_view word) { return upperCase(answer) == word; }

}  // namespace text
