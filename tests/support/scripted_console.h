#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace testing_support {

// A console fed with answer lines; what the program shows is gathered as a
// transcript. Each answer read is echoed with "\n", a clear shows as "<CLS>"
// and a tone as "<TONE hz,ticks>", so a transcript reads as the screen would.
class ScriptedConsole : public console::Console {
 public:
  explicit ScriptedConsole(std::vector<std::string> answers = {})
      : answers_(answers.begin(), answers.end()) {}

  void show(std::string_view text) override { transcript += text; }
  void clear() override { transcript += "<CLS>"; }
  void tone(int hertz, int ticks) override {
    transcript += "<TONE " + std::to_string(hertz) + "," + std::to_string(ticks) + ">";
  }
  std::optional<std::string> readLine() override {
    if (answers_.empty()) return std::nullopt;
    std::string line = answers_.front();
    answers_.pop_front();
    transcript += line + "\n";
    return line;
  }

  size_t answersLeft() const { return answers_.size(); }

  std::string transcript;

 private:
  std::deque<std::string> answers_;
};

}  // namespace testing_support
