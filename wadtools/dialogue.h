#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "wadtools/console.h"

namespace wadtools {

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
  void sayInline(std::string_view text);
  // Blanks up to `column` (1 … 80, larger values count modulo 80); a cursor
  // already past it ends the line first.
  void tabTo(int column);
  // Shows the prompt with "? " and reads one value; repeats on "Redo from start".
  // The end of input ends the program.
  std::string ask(std::string_view prompt);
  // A signed 16-bit number, rounded half to even; "Overflow" outside its range.
  int16_t askNumber(std::string_view prompt);
  void beep(int hertz, int ticks);
  // Hands what is shown so far to the console; every line end, read, clear
  // and tone does it too.
  void flush();

  int column() const { return column_; }

 private:
  std::string readAnswerLine(std::string_view prompt);
  void show(std::string_view text);

  Console& console_;
  int column_ = 1;
  // The current line, gathered so the console gets one piece per line.
  std::string pending_;
};

// The value of one answer line, or nothing when the line must be redone.
std::optional<std::string> parseAnswer(std::string_view line);

enum class NumberStatus { ok, redo, overflow };
struct NumberAnswer {
  NumberStatus status = NumberStatus::redo;
  int16_t value = 0;
};
NumberAnswer parseNumberAnswer(std::string_view line);

// Letters a to z become A to Z; nothing else changes.
std::string upperCase(std::string_view text);
bool isAnswer(std::string_view answer, std::string_view word);

enum class FileKind { text, directory };
// The refusal message for a text-file or listing name, or nothing.
std::optional<std::string> fileNameProblem(std::string_view name, FileKind kind);

// The upper-cased part after the last "\" or "/".
std::string wadBaseName(std::string_view path);

// The names the prompts show and "SAME" refers to, kept for a whole run.
struct PassNames {
  std::string currentText;
  std::string previousText;
  std::string currentWad;
  std::string previousWad;

  // Taken each time the another-file question is shown.
  void rememberForNextPass();
};

// A WAD to examine: the path to open (as typed or composed), the name shown
// for it, and for a listed WAD the folder of the listing, where its bare name
// is looked for when the path finds nothing.
struct WadChoice {
  std::string path;
  std::string displayName;
  std::string listingFolder;
  bool listed = false;
};

// The text-file question of MAPCENSUS and LUMPSIFT, with its banner block.
std::string askTextFileName(Dialogue& dialogue, PassNames& names, std::string_view banner);
// The WAD question of MAPCENSUS and LUMPSIFT.
WadChoice askWadName(Dialogue& dialogue, PassNames& names);
// MAPSCOUT's WAD question, with its own banner block.
WadChoice askViewerWadName(Dialogue& dialogue, PassNames& names);

// Yes or no; "QUIT" ends the program when allowed, else it is refused.
// `beforeEachAsk` runs before every ask, refused ones included.
bool askYesNo(Dialogue& dialogue, std::string_view prompt, bool quitAllowed,
              const std::function<void()>& beforeEachAsk = {});

// The another-file question: names remembered, and a cleared screen with three
// empty lines before every ask. "QUIT" is refused here.
bool askAnotherFile(Dialogue& dialogue, PassNames& names, std::string_view prompt);

}  // namespace wadtools
