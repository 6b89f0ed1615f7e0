/*
 * Cuts by bytes: a name of exactly 200 stays whole, a longer one becomes 203 bytes, dots included.
 */
#include "text/name_cut.h"

namespace text {

std::string cutName(std::string_view name) {
  if (name.size() <= kShownNameBytes) return std::string(name);
  std::string shown;
  shown.reserve(kShownNameBytes + 3);
  shown.append(name.data(), kShownNameBytes);
  shown.append("...");
  return shown;
}

}  // namespace text
