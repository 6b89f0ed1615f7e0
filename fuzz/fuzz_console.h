#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace fuzzing {

// A console for the fuzz targets: answers come from a list, then either the
// input ends or every further answer is an empty line (for pauses). What is
// shown is kept, so a target can look at it; clears and tones are counted.
class FuzzConsole : public console::Console {
 public:
  explicit FuzzConsole(std::vector<std::string> answers = {}, bool endlessEnter = false)
      : answers_(answers.begin(), answers.end()), endlessEnter_(endlessEnter) {}

  void show(std::string_view text) override { shown.append(text); }
  void clear() override { ++clears; }
  void tone(int, int) override { ++tones; }
  std::optional<std::string> readLine() override {
    ++reads;
    if (answers_.empty()) {
      if (endlessEnter_) return std::string();
      return std::nullopt;
    }
    std::string line = std::move(answers_.front());
    answers_.pop_front();
    return line;
  }

  size_t answersLeft() const { return answers_.size(); }

  std::string shown;
  size_t clears = 0;
  size_t tones = 0;
  size_t reads = 0;

 private:
  std::deque<std::string> answers_;
  bool endlessEnter_;
};

// The lines of `bytes`, split at LF (the last one may be empty).
inline std::vector<std::string> splitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      return lines;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
}

// Stops the fuzzer with a crash report naming what failed.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzzing
