#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "wadtools/console.h"

namespace cli {

// The screen of a command-line run that shows nothing: the census handlers
// still say their lines, and they go nowhere. Nothing is ever read.
class NullConsole : public wadtools::Console {
 public:
  void show(std::string_view) override {}
  void clear() override {}
  void tone(int, int) override {}
  std::optional<std::string> readLine() override { return std::nullopt; }
};

}  // namespace cli
