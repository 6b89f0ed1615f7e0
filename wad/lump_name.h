#pragma once

#include <array>
#include <string>
#include <string_view>

namespace wad {

// The eight raw name bytes of a directory entry, NUL bytes included.
using LumpName = std::array<char, 8>;

LumpName lumpName(std::string_view text);
// The name as the screens show it: every NUL byte a blank.
std::string shownName(const LumpName& name);
// The name up to its first NUL, for messages.
std::string trimmedName(const LumpName& name);
// The leading characters of the name equal `prefix`, case-sensitively.
bool nameStartsWith(const LumpName& name, std::string_view prefix);

}  // namespace wad
