#pragma once

#include <string_view>

namespace cli {

// What a FILE named on the command line is taken for, from its name. New
// kinds of input join here and in the examination that switches on it. The
// content decides in the end: a WAD-named file that holds a ZIP archive is
// read as the archive.
enum class InputKind { wad, archive, unknown };

// A name whose last part ends in ".WAD", in any case, is a WAD; one ending
// in ".PK3" or ".ZIP" an archive.
InputKind inputKindOf(std::string_view name);

}  // namespace cli
