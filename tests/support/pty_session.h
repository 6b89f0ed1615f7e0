#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A program run on a pseudo-terminal of 80 by 24, as a user at a terminal
// runs it: its standard input and output are both the terminal.
class PtySession {
 public:
  // `args` follow the program's name; `term` is the terminal type it is told.
  PtySession(const std::string& program, const std::string& folder, const std::vector<std::string>& args = {},
             const std::string& term = "xterm");
  // Kills the program when it is still running.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types keys as the terminal sends them.
  void send(std::string_view keys);
  // Reads the screen output until `text` appears after the last text waited
  // for; false when it has not appeared within the timeout.
  bool waitFor(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Waits until the program reads keys one at a time, as a line editor does
  // once it has shown its prompt; keys sent before would meet the terminal's
  // own line editing. False when it does not within the timeout.
  bool waitForKeyReading(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The exit status once the program has ended, -1 when it did not end
  // normally within the timeout (it is then killed).
  int exitStatus(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // The terminal's modes are a shell's again: lines read whole and echoed.
  bool inLineMode() const;

  // Everything the program has shown so far, as the terminal received it.
  const std::string& output() const { return output_; }

 private:
  // Reads what is there within `timeout`; false at the end of the output.
  bool readSome(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  size_t searchFrom_ = 0;
};

}  // namespace testing_support
