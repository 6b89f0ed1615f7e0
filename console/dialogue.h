#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

// A tone of the console: frequency in hertz, duration in clock ticks of 1/18.2 second.
struct Tone {
  int hertz = 0;
  int ticks = 0;
};

// What a refused answer sounds, unless its prompt has a tone of its own.
inline constexpr Tone kRefusalTone{100, 10};

// The console layer all three programs talk through. It keeps the cursor
// column so tabTo can place columns.
class Dialogue {
 public:
  explicit Dialogue(Console& console) : console_(console) {}
  Dialogue(const Dialogue&) = delete;
  Dialogue& operator=(const Dialogue&) = delete;
  ~Dialogue() { flush(); }

  void clearScreen();
  void say(std::string_view text);
  // Lines the program built itself from its own texts and numbers: printable
  // ASCII, each line ended by '\n'. They skip the screen filter, which only
  // names, answers and bytes from files need.
  void sayMade(std::string_view lines);
  void sayInline(std::string_view text);
  // A line that warns of damage (a lump cut short): said, and handed to the
  // console as a warning too.
  void warn(std::string_view text);
  // Blanks up to `column` (1 … 80, larger values count modulo 80); a cursor
  // already past it ends the line first.
  void tabTo(int column);
  // Shows the prompt with "? " and reads one value; repeats on "Redo from start".
  // The end of input ends the program.
  std::string ask(std::string_view prompt);
  // The same for an answer that names a file.
  std::string askFileName(std::string_view prompt);
  // A signed 16-bit number, rounded half to even; "Overflow" outside its range.
  int16_t askNumber(std::string_view prompt);
  void beep(Tone tone);
  // Hands what is shown so far to the console; every line end, read, clear
  // and tone does it too.
  void flush();
  // Nothing said reaches a screen; warnings still go on to the console.
  bool showsNothing() const { return console_.showsNothing(); }

 private:
  std::string askValue(std::string_view prompt, bool fileName);
  std::string readAnswerLine(std::string_view prompt, bool fileName = false);
  void show(std::string_view text);

  Console& console_;
  int column_ = 1;
  // The current line, gathered so the console gets one piece per line.
  std::string pending_;
};

}  // namespace console
