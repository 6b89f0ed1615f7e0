#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "tests/support/scripted_console.h"

namespace testing_support {

// A scripted console that marks each read in the transcript with the way it
// was read: "<FILE NAME>" where a line editor would complete file names,
// "<LINE>" elsewhere.
class ReadMarkingConsole : public ScriptedConsole {
 public:
  using ScriptedConsole::ScriptedConsole;
  std::optional<std::string> readLine() override {
    transcript += "<LINE>";
    return ScriptedConsole::readLine();
  }
  std::optional<std::string> readFileNameLine() override {
    transcript += "<FILE NAME>";
    return ScriptedConsole::readLine();
  }
};

// Each prompt of a marked transcript and whether it read a file name.
inline std::map<std::string, bool> promptsReadingFileNames(const std::string& transcript) {
  std::map<std::string, bool> prompts;
  for (size_t mark = transcript.find("? <"); mark != std::string::npos; mark = transcript.find("? <", mark + 2)) {
    size_t start = transcript.rfind('\n', mark);
    start = start == std::string::npos ? 0 : start + 1;
    std::string prompt = transcript.substr(start, mark - start);
    bool fileName = transcript.compare(mark + 2, 11, "<FILE NAME>") == 0;
    EXPECT_TRUE(fileName || transcript.compare(mark + 2, 6, "<LINE>") == 0) << prompt;
    auto [it, added] = prompts.emplace(prompt, fileName);
    EXPECT_TRUE(added || it->second == fileName) << prompt << " read both ways";
  }
  return prompts;
}

}  // namespace testing_support
