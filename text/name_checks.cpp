/*
 * Judges and reshapes file names: fileNameProblem decides by the last three letters alone, while
 * the other two functions return changed copies and leave the caller's text as it was.
 */
#include "text/name_checks.h"

#include "text/answer_parsing.h"

namespace text {

std::optional<std::string> fileNameProblem(std::string_view name, FileKind kind) {
  if (name.empty()) return "OOPS! A FILE NAME THEN ENTER.";
  // A shorter name would make size() - 3 wrap around and substr throw. No dot is required, so
  // "swad" is refused like "A.WAD".
  if (name.size() < 3) return std::nullopt;
  std::string last = upperCase(name.substr(name.size() - 3));
  for (const char* refused : {"WAD", "SYS", "COM", "EXE", "BAT"}) {
    if (last == refused) {
      return std::string(kind == FileKind::text ? "OOPS! TEXT FILE. NOT " : "OOPS! DIRECTORY FILE. NOT ") +
             refused + " FILE!!! TRY AGAIN";
    }
  }
  return std::nullopt;
}

std::string wadBaseName(std::string_view path) {
  size_t separator = path.find_last_of("\\/");
  return upperCase(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string withoutLineBreaks(std::string_view name) {
  std::string line(name);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = '?';
  }
  return line;
}

}  // namespace text
