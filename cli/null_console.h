#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"

namespace cli {

// The screen of a command-line run that shows nothing: the census handlers
// still say their lines, and they go nowhere, but for the warnings, which
// go to `warned`. Nothing is ever read.
class NullConsole : public console::Console {
 public:
  NullConsole() = default;
  explicit NullConsole(std::function<void(std::string_view)> warned) : warned_(std::move(warned)) {}

  void show(std::string_view) override {}
  void clear() override {}
  void tone(int, int) override {}
  std::optional<std::string> readLine() override { return std::nullopt; }
  void warning(std::string_view line) override {
    if (warned_) warned_(line);
  }
  bool showsNothing() const override { return true; }

 private:
  std::function<void(std::string_view)> warned_;
};

}  // namespace cli
