#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// The value of one answer line, or nothing when the line must be redone.
std::optional<std::string> parseAnswer(std::string_view line);

enum class NumberStatus { ok, redo, overflow };
struct NumberAnswer {
  NumberStatus status = NumberStatus::redo;
  int16_t value = 0;
};
NumberAnswer parseNumberAnswer(std::string_view line);

// Letters a to z become A to Z; nothing else changes.
std::string upperCase(std::string_view text);
// Answers are compared with keywords in upper case and kept as typed.
bool isAnswer(std::string_view answer, std::string_view word);

}  // namespace text
