#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class FileKind { text, directory };
// The refusal message for a text-file or listing name, or nothing.
std::optional<std::string> fileNameProblem(std::string_view name, FileKind kind);

// The upper-cased part after the last "\" or "/".
std::string wadBaseName(std::string_view path);

}  // namespace text
