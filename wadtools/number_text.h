#pragma once

#include <cstdint>
#include <string>

namespace wadtools {

// " 12" for 12, " 0" for 0, "-7" for -7: the number form of the text files.
std::string numberText(int64_t value);

// numberText followed by one blank: the number form inside a console line.
std::string printedNumber(int64_t value);

}  // namespace wadtools
