#include "wadtools/number_text.h"

#include <charconv>

namespace wadtools {

std::string numberText(int64_t value) {
  // A negative number's minus sign stands where a blank would.
  char text[24] = {' '};
  char* first = value < 0 ? text : text + 1;
  char* end = std::to_chars(first, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string printedNumber(int64_t value) {
  std::string text = numberText(value);
  text += ' ';
  return text;
}

}  // namespace wadtools
