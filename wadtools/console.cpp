/*
 * Talks to the user through standard input and output, and makes bytes from files or answers fit
 * for a screen. makeTerminalConsole picks a line editor when both ends are terminals, else
 * TerminalConsole, whose readLine holds an InterruptAtPrompt while it waits, so that Ctrl-C at a
 * prompt restores the terminal and ends the program. A signal handler gets no object to work on,
 * so the saved modes live in the globals promptModes and promptModesKept. The screenSafe functions
 * replace control characters and malformed UTF-8 with "?".
 */
#include "wadtools/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <iostream>

#include "wadtools/name_cut.h"
#include "wadtools/line_editing_console.h"

namespace wadtools {

namespace {

struct Utf8Sequence {
  size_t length = 0;  // 0: the byte at `i` starts no well-formed sequence
  uint32_t code = 0;
};

// Needs i < s.size(). Gives length 0 for a stray continuation byte, a cut-off sequence, an
// overlong form or a surrogate. The bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29 = 0xE9, with
// length 2.
Utf8Sequence utf8SequenceAt(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  size_t length = 0;
  uint32_t lowest = 0;
  uint32_t code = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, lowest = 0x80, code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, lowest = 0x800, code = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, lowest = 0x10000, code = b & 0x07;
  } else {
    return {};
  }
  if (i + length > s.size()) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // E0 80 80 decodes to 0, below the 0x800 a three-byte form must reach, and ED A0 80 to the
  // surrogate 0xD800; both pass the bit tests above and fail only here.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {length, code};
}

// The terminal's modes before the prompt, put back by the handler.
struct termios promptModes {};
bool promptModesKept = false;

// Runs inside a signal, so it keeps to async-signal-safe calls: no streams, no exit handlers, no
// destructors. Status 130 is 128 plus SIGINT's number 2, as shells report it.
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
    std::cout.flush();
    InterruptAtPrompt interrupt;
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
      // Keeps at most kLongestLine + 1 bytes: the extra one holds the "\r" of a longest line, or
      // shows that the returned line is too long. The rest is still read, so it cannot become the
      // next answer.
      if (line.size() <= kLongestLine) line += static_cast<char>(c);
      ++length;
      last = c;
    }
    if (last == '\r') --length;
    bool tooLong = length > kLongestLine;
    if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
    if (!inputIsTerminal_) {
      std::cout << screenSafe(tooLong ? cutName(line) : line) << '\n';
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
  // Stored before the handler is installed, so that the handler finds the modes filled in.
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

std::string screenSafe(std::string_view bytes) {
  std::string out;
  appendScreenSafe(out, bytes);
  return out;
}

void appendScreenSafe(std::string& out, std::string_view bytes) {
  auto printable = [](unsigned char b) { return b >= 0x20 && b < 0x7F; };
  for (size_t i = 0; i < bytes.size();) {
    // Runs of printable ASCII, nearly all of what is shown, go across whole.
    size_t run = i;
    while (run < bytes.size() && printable(static_cast<unsigned char>(bytes[run]))) ++run;
    out.append(bytes.substr(i, run - i));
    i = run;
    if (i == bytes.size()) break;
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += '?';
      ++i;
    } else if (Utf8Sequence sequence = utf8SequenceAt(bytes, i); sequence.length > 0) {
      // A C1 control is one character, so it becomes one "?".
      bool control = sequence.code <= 0x9F;
      out.append(control ? std::string_view("?") : bytes.substr(i, sequence.length));
      i += sequence.length;
    } else {
      // Steps over one byte only, so that a good character right after a broken one survives: E2
      // 41 shows as "?A".
      out += '?';
      ++i;
    }
  }
}

void appendScreenSafeLines(std::string& out, std::string_view bytes) {
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Splitting here cannot cut a character, as these three bytes never occur inside a UTF-8
    // sequence.
    if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\t') continue;
    appendScreenSafe(out, bytes.substr(start, i - start));
    out += bytes[i];
    start = i + 1;
  }
  appendScreenSafe(out, bytes.substr(start));
}

}  // namespace wadtools
