#include "wadtools/number_text.h"

#include <algorithm>

namespace wadtools {

std::string_view numberTextIn(NumberBuffer& buffer, int64_t value) {
  // Built from the unsigned magnitude so the lowest value is safe too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char* end = buffer.bytes + sizeof buffer.bytes;
  char* first = end;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  *--first = value < 0 ? '-' : ' ';
  return std::string_view(first, static_cast<size_t>(end - first));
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

}  // namespace wadtools
