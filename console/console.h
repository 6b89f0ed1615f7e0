#pragma once

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// The longest answer line taken; a longer one is read to its end, kept
// nowhere and answered with "Redo from start".
inline constexpr size_t kLongestLine = 4096;

// The screen, the keyboard and the tone generator. Everything the programs
// show goes through Dialogue, which filters it before it reaches here.
class Console {
 public:
  virtual ~Console() = default;
  // Shows bytes that are already safe for a terminal.
  virtual void show(std::string_view text) = 0;
  virtual void clear() = 0;
  virtual void tone(int hertz, int ticks) = 0;
  // One line of input without its line end (a trailing CR dropped too);
  // nothing at the end of input. The cursor is on a new line afterwards. A
  // line longer than kLongestLine may come back cut to kLongestLine + 1
  // bytes: it is refused whole anyway.
  virtual std::optional<std::string> readLine() = 0;
  // The same for an answer that names a file, where a line editor completes
  // file names.
  virtual std::optional<std::string> readFileNameLine() { return readLine(); }
  // A warning line, already shown like any other: a console that shows
  // nothing (a command-line run's) passes it on to standard error.
  virtual void warning(std::string_view) {}
  // Whether shown text goes nowhere, so that a caller may skip building it.
  virtual bool showsNothing() const { return false; }
};

// Held while a prompt reads from a terminal: Ctrl-C there ends the program
// with a line end, the terminal's modes as they were and exit status 130, so
// the shell's prompt starts on a line of its own. Elsewhere it does nothing.
class InterruptAtPrompt {
 public:
  InterruptAtPrompt();
  ~InterruptAtPrompt();
  InterruptAtPrompt(const InterruptAtPrompt&) = delete;
  InterruptAtPrompt& operator=(const InterruptAtPrompt&) = delete;

 private:
  bool held_ = false;
  struct sigaction previous_ {};
};

// Standard input and output. When input is not a terminal each line read is
// echoed, so a transcript reads like the screen would; when input and output
// are both terminals, lines are read with a line editor.
std::unique_ptr<Console> makeTerminalConsole();

}  // namespace console
