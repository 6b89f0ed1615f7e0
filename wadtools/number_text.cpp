#include "wadtools/number_text.h"

namespace wadtools {

std::string numberText(int64_t value) {
  if (value < 0) {
    // Built from the unsigned magnitude so the lowest value is safe too.
    return "-" + std::to_string(0 - static_cast<uint64_t>(value));
  }
  return " " + std::to_string(value);
}

std::string printedNumber(int64_t value) { return numberText(value) + " "; }

}  // namespace wadtools
