#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// " 12" for 12, " 0" for 0, "-7" for -7: the number form of the text files.
std::string numberText(int64_t value);

// Room for the text of any 64-bit number.
struct NumberBuffer {
  char bytes[24];
};
// numberText without building a string: the text lies in `buffer`.
std::string_view numberTextIn(NumberBuffer& buffer, int64_t value);

// The first `width` bytes of `text`, filled with blanks when shorter,
// appended to `out`: a field of the text files.
void appendField(std::string& out, std::string_view text, size_t width);
// numberText of `value` as such a field.
void appendNumberField(std::string& out, int64_t value, size_t width);
// The four-byte field of a value below kSmallFieldValues (" 7  ", " 999"),
// whose first `width` bytes are its field of that width.
inline constexpr uint32_t kSmallFieldValues = 1000;
const char* smallNumberField(uint32_t value);

// numberText followed by one blank: the number form inside a console line.
std::string printedNumber(int64_t value);

}  // namespace text
