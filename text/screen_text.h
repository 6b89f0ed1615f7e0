#pragma once

#include <string>
#include <string_view>

namespace text {

// Text from a WAD or a listing can hold any byte: control characters, C1
// controls and bytes that are not well-formed UTF-8 become "?".
std::string screenSafe(std::string_view bytes);
// The same, appended to `out`.
void appendScreenSafe(std::string& out, std::string_view bytes);
// The same for whole lines bound for a terminal: line ends and tabs stay.
void appendScreenSafeLines(std::string& out, std::string_view bytes);

}  // namespace text
