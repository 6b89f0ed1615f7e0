#include "text/number_text.h"

#include <algorithm>
#include <charconv>

namespace text {

std::string_view numberTextIn(NumberBuffer& buffer, int64_t value) {
  // A negative number's minus sign stands where a blank would.
  char* text = buffer.bytes;
  text[0] = ' ';
  char* first = value < 0 ? text : text + 1;
  char* end = std::to_chars(first, text + sizeof buffer.bytes, value).ptr;
  return std::string_view(text, static_cast<size_t>(end - text));
}

std::string numberText(int64_t value) {
  NumberBuffer buffer;
  return std::string(numberTextIn(buffer, value));
}

void appendField(std::string& out, std::string_view text, size_t width) {
  std::string_view cut = text.substr(0, std::min(text.size(), width));
  out.append(cut);
  out.append(width - cut.size(), ' ');
}

void appendNumberField(std::string& out, int64_t value, size_t width) {
  NumberBuffer buffer;
  appendField(out, numberTextIn(buffer, value), width);
}

std::string printedNumber(int64_t value) {
  std::string text = numberText(value);
  text += ' ';
  return text;
}

}  // namespace text
