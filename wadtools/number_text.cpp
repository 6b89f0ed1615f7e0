#include "wadtools/number_text.h"

namespace wadtools {

std::string numberText(int64_t value) {
  // Built from the unsigned magnitude so the lowest value is safe too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[24];
  char* end = digits + sizeof digits;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  *--first = value < 0 ? '-' : ' ';
  return std::string(first, end);
}

std::string printedNumber(int64_t value) {
  std::string text = numberText(value);
  text += ' ';
  return text;
}

}  // namespace wadtools
