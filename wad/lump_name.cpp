/*
 * Converts between text and eight-byte lump names: longer text is cut, shorter text padded with
 * NULs.
 */
#include "wad/lump_name.h"

#include <algorithm>

namespace wad {

LumpName lumpName(std::string_view text) {
  LumpName name{};
  std::copy_n(text.begin(), std::min<size_t>(text.size(), name.size()), name.begin());
  return name;
}

std::string shownName(const LumpName& name) {
  std::string shown(name.begin(), name.end());
  std::replace(shown.begin(), shown.end(), '\0', ' ');
  return shown;
}

// With no NUL, the search stops at the array's end and all eight bytes are kept.
std::string trimmedName(const LumpName& name) {
  auto end = std::find(name.begin(), name.end(), '\0');
  return std::string(name.begin(), end);
}

bool nameStartsWith(const LumpName& name, std::string_view prefix) {
  return prefix.size() <= name.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

}  // namespace wad
