#pragma once

#include <string>
#include <string_view>

namespace text {

// How many bytes of a name a message or a screen line shows.
inline constexpr size_t kShownNameBytes = 200;

// A file name as a message or a screen line shows it: its first 200 bytes,
// followed by "..." when it was longer.
std::string cutName(std::string_view name);

}  // namespace text
