/*
 * Turns integers into the blank-padded fields of the text files. Values 0 to 999 in fields of up
 * to four bytes are copied from a table built at compile time. Other values are converted in a
 * stack buffer, then cut or padded by appendField, which gives the same layout.
 */
#include "text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace text {

namespace {

// The texts of 0 … 999 as four-byte fields (" 7  ", " 999"): the counts of a
// census, most of its fields, taken without a conversion.
constexpr size_t kSmallFields = kSmallFieldValues;
constexpr size_t kSmallWidth = 4;

constexpr std::array<std::array<char, kSmallWidth>, kSmallFields> buildSmallFields() {
  std::array<std::array<char, kSmallWidth>, kSmallFields> fields{};
  for (size_t value = 0; value < kSmallFields; ++value) {
    std::array<char, kSmallWidth>& field = fields[value];
    field.fill(' ');
    const size_t digits = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    // Digits go in from the right, and index 0 stays blank for the sign: 42 puts '2' at index 2,
    // then '4' at index 1.
    for (size_t i = 0, rest = value; i < digits; ++i, rest /= 10) field[digits - i] = static_cast<char>('0' + rest % 10);
  }
  return fields;
}

constexpr auto kSmallFieldTexts = buildSmallFields();

}  // namespace

std::string_view numberTextIn(NumberBuffer& buffer, int64_t value) {
  // A negative number's minus sign stands where a blank would.
  char* text = buffer.bytes;
  text[0] = ' ';
  // The longest 64-bit text, sign or blank included, has 20 characters, so 24 bytes leave to_chars
  // enough room.
  char* first = value < 0 ? text : text + 1;
  char* end = std::to_chars(first, text + sizeof buffer.bytes, value).ptr;
  return std::string_view(text, static_cast<size_t>(end - text));
}

std::string numberText(int64_t value) {
  NumberBuffer buffer;
  return std::string(numberTextIn(buffer, value));
}

void appendField(std::string& out, std::string_view text, size_t width) {
  // A narrow field loses its last digits: 1234 in width 3 gives " 12".
  std::string_view cut = text.substr(0, std::min(text.size(), width));
  out.append(cut);
  out.append(width - cut.size(), ' ');
}

// The index is unchecked, so `value` must be below 1000. The four bytes have no terminating zero.
const char* smallNumberField(uint32_t value) { return kSmallFieldTexts[value].data(); }

void appendNumberField(std::string& out, int64_t value, size_t width) {
  if (value >= 0 && value < static_cast<int64_t>(kSmallFields) && width <= kSmallWidth) {
    out.append(kSmallFieldTexts[static_cast<size_t>(value)].data(), width);
    return;
  }
  NumberBuffer buffer;
  appendField(out, numberTextIn(buffer, value), width);
}

std::string printedNumber(int64_t value) {
  std::string text = numberText(value);
  text += ' ';
  return text;
}

}  // namespace text
