#pragma once

#include <string_view>

namespace cli {

// What a FILE named on the command line is taken for, from its name. New
// kinds of input join here and in the examination that switches on it.
enum class InputKind { wad, unknown };

// A name whose last part ends in ".WAD", in any case, is a WAD.
InputKind inputKindOf(std::string_view name);

}  // namespace cli
