#include "console/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>

#include "text/name_cut.h"
#include "console/line_editing_console.h"
#include "text/screen_text.h"

namespace console {

namespace {

// The terminal's modes before the prompt, put back by the handler.
struct termios promptModes {};
bool promptModesKept = false;

extern "C" void endAtInterrupt(int) {
  if (promptModesKept) ::tcsetattr(STDIN_FILENO, TCSANOW, &promptModes);
  const char lineEnd = '\n';
  [[maybe_unused]] ssize_t written = ::write(STDOUT_FILENO, &lineEnd, 1);
  ::_exit(130);
}

class TerminalConsole : public Console {
 public:
  TerminalConsole()
      : inputIsTerminal_(isatty(STDIN_FILENO) == 1), outputIsTerminal_(isatty(STDOUT_FILENO) == 1) {}

  void show(std::string_view text) override { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

  void clear() override { std::cout << (outputIsTerminal_ ? "\x1b[H\x1b[2J" : "\f"); }

  // The program does not wait for the tone to end.
  void tone(int, int) override { std::cout << '\a'; }

  std::optional<std::string> readLine() override {
    // Held before the prompt is shown: a key typed at it may be Ctrl-C.
    InterruptAtPrompt interrupt;
    std::cout.flush();
    std::string line;
    std::streambuf* in = std::cin.rdbuf();
    // Bytes of the line read, kept or not, and the last of them.
    size_t length = 0;
    int last = 0;
    for (int c = in->sbumpc(); c != '\n'; c = in->sbumpc()) {
      if (c == std::char_traits<char>::eof()) {
        if (length == 0) {
          // At a terminal the shell's prompt then starts on a line of its own.
          if (inputIsTerminal_ && outputIsTerminal_) std::cout << '\n';
          return std::nullopt;
        }
        break;
      }
      if (line.size() <= kLongestLine) line += static_cast<char>(c);
      ++length;
      last = c;
    }
    if (last == '\r') --length;
    bool tooLong = length > kLongestLine;
    if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
    if (!inputIsTerminal_) {
      std::cout << text::screenSafe(tooLong ? text::cutName(line) : line) << '\n';
    }
    return line;
  }

  ~TerminalConsole() override { std::cout.flush(); }

 private:
  bool inputIsTerminal_;
  bool outputIsTerminal_;
};

}  // namespace

InterruptAtPrompt::InterruptAtPrompt() {
  if (::isatty(STDIN_FILENO) != 1) return;
  promptModesKept = ::tcgetattr(STDIN_FILENO, &promptModes) == 0;
  struct sigaction action {};
  action.sa_handler = endAtInterrupt;
  sigemptyset(&action.sa_mask);
  held_ = ::sigaction(SIGINT, &action, &previous_) == 0;
}

InterruptAtPrompt::~InterruptAtPrompt() {
  if (held_) ::sigaction(SIGINT, &previous_, nullptr);
}

std::unique_ptr<Console> makeTerminalConsole() {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
    if (std::unique_ptr<Console> editing = makeLineEditingConsole()) return editing;
  }
  return std::make_unique<TerminalConsole>();
}

}  // namespace console
