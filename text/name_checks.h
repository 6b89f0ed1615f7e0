#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class FileKind { text, directory };
// The refusal message for a text-file or listing name, or nothing.
std::optional<std::string> fileNameProblem(std::string_view name, FileKind kind);

// A name as a report line holds it: CR and LF become "?", so no name can
// begin a line of its own.
std::string withoutLineBreaks(std::string_view name);

// The upper-cased part after the last "\" or "/".
std::string wadBaseName(std::string_view path);

}  // namespace text
