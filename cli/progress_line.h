#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace cli {

// One status line on a terminal's standard error, rewritten for each WAD
// ("[12/2000] NAME.WAD") and cleared at the end.
class ProgressLine {
 public:
  ProgressLine(std::ostream& err, uint64_t total) : err_(err), total_(total) {}
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;
  ~ProgressLine() { clear(); }

  void show(uint64_t number, std::string_view name);
  // Leaves the cursor at the start of an empty line, so a message can follow.
  void clear();

 private:
  std::ostream& err_;
  uint64_t total_;
  bool shown_ = false;
};

}  // namespace cli
