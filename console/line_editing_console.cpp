#include "console/line_editing_console.h"

#include "libraries/edit_functions.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <string>
#include <vector>

#include "console/file_name_completion.h"
#include "text/screen_text.h"

namespace console {

namespace {

constexpr int kHistorySize = 500;
constexpr size_t kScreenWidth = 80;

// The editor counts characters, not bytes.
int charactersIn(const std::string& text) {
  size_t characters = std::mbstowcs(nullptr, text.c_str(), 0);
  return static_cast<int>(characters == static_cast<size_t>(-1) ? text.size() : characters);
}

class LineEditingConsole : public Console {
 public:
  LineEditingConsole(EditLine* editLine, History* history) : editLine_(editLine), history_(history) {
    el_set(editLine_, EL_CLIENTDATA, this);
    el_set(editLine_, EL_EDITOR, "emacs");
    // The terminal is put back when a signal ends the program during a read.
    el_set(editLine_, EL_SIGNAL, 1);
    el_set(editLine_, EL_PROMPT, &LineEditingConsole::promptOf);
    el_set(editLine_, EL_HIST, console::history.pointer(), history_);
    // The wide form keeps the names as given; the narrow one copies them and never frees the copies.
    el_wset(editLine_, EL_ADDFN, L"wadtools-complete", L"Complete a file name", &LineEditingConsole::complete);
    el_wset(editLine_, EL_ADDFN, L"wadtools-delete", L"Delete the character under the cursor",
            &LineEditingConsole::deleteUnderCursor);
    el_wset(editLine_, EL_ADDFN, L"wadtools-end-or-delete", L"End of input on an empty line, else delete",
            &LineEditingConsole::endOrDelete);
    el_set(editLine_, EL_BIND, "^I", "wadtools-complete", nullptr);
    el_set(editLine_, EL_BIND, "^D", "wadtools-end-or-delete", nullptr);
    // Home, End and Delete as the common terminals send them.
    for (const char* home : {"\033[H", "\033OH", "\033[1~", "\033[7~"}) {
      el_set(editLine_, EL_BIND, home, "ed-move-to-beg", nullptr);
    }
    for (const char* end : {"\033[F", "\033OF", "\033[4~", "\033[8~"}) {
      el_set(editLine_, EL_BIND, end, "ed-move-to-end", nullptr);
    }
    el_set(editLine_, EL_BIND, "\033[3~", "wadtools-delete", nullptr);
    HistEvent event;
    console::history(history_, &event, H_SETSIZE, kHistorySize);
    console::history(history_, &event, H_SETUNIQUE, 1);
  }

  ~LineEditingConsole() override {
    writeHeldLine();
    std::cout.flush();
    el_end(editLine_);
    history_end(history_);
  }

  // The line being shown is held until it ends: when a read follows, it is
  // the editor's prompt, so the editor can redraw it.
  void show(std::string_view text) override {
    size_t lineEnd = text.rfind('\n');
    if (lineEnd == std::string_view::npos) {
      heldLine_ += text;
      return;
    }
    writeHeldLine();
    write(text.substr(0, lineEnd + 1));
    heldLine_ = text.substr(lineEnd + 1);
  }

  void clear() override {
    writeHeldLine();
    std::cout << "\x1b[H\x1b[2J";
  }

  // A bell moves no cursor, so it may go ahead of the held line.
  void tone(int, int) override { std::cout << '\a' << std::flush; }

  std::optional<std::string> readLine() override { return edit(false); }
  std::optional<std::string> readFileNameLine() override { return edit(true); }

 private:
  static LineEditingConsole& of(EditLine* editLine) {
    void* data = nullptr;
    el_get(editLine, EL_CLIENTDATA, &data);
    return *static_cast<LineEditingConsole*>(data);
  }

  static char* promptOf(EditLine* editLine) { return of(editLine).prompt_.data(); }

  static unsigned char complete(EditLine* editLine, wint_t) {
    LineEditingConsole& console = of(editLine);
    // Elsewhere a tab is typed as a tab, as on the plain console.
    if (!console.completingFileNames_) return el_insertstr(editLine, "\t") == 0 ? CC_REFRESH : CC_ERROR;
    const LineInfo* line = el_line(editLine);
    std::string beforeCursor(line->buffer, line->cursor);
    FileNameCompletion completion = completeFileName(beforeCursor);
    std::string replaced = beforeCursor.substr(completion.from);
    if (completion.text != replaced) {
      el_deletestr(editLine, charactersIn(replaced));
      return el_insertstr(editLine, completion.text.c_str()) == 0 ? CC_REFRESH : CC_ERROR;
    }
    if (completion.choices.empty()) return CC_ERROR;
    console.showChoices(completion.choices);
    return CC_REDISPLAY;
  }

  static unsigned char deleteUnderCursor(EditLine* editLine, wint_t) {
    const LineInfo* line = el_line(editLine);
    if (line->cursor == line->lastchar) return CC_ERROR;
    el_cursor(editLine, 1);
    el_deletestr(editLine, 1);
    return CC_REFRESH;
  }

  static unsigned char endOrDelete(EditLine* editLine, wint_t key) {
    const LineInfo* line = el_line(editLine);
    if (line->buffer == line->lastchar) return CC_EOF;
    return deleteUnderCursor(editLine, key);
  }

  // The names below the line being edited, in columns, before it is redrawn.
  void showChoices(const std::vector<std::string>& choices) {
    size_t width = 0;
    for (const std::string& choice : choices) width = std::max(width, text::screenSafe(choice).size() + 2);
    size_t columns = std::max<size_t>(1, kScreenWidth / width);
    std::string text = "\n";
    for (size_t i = 0; i < choices.size(); ++i) {
      std::string shown = text::screenSafe(choices[i]);
      text += shown;
      bool lineEnds = (i + 1) % columns == 0 || i + 1 == choices.size();
      text += lineEnds ? std::string("\n") : std::string(width - shown.size(), ' ');
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
  }

  std::optional<std::string> edit(bool fileName) {
    prompt_ = std::move(heldLine_);
    heldLine_.clear();
    completingFileNames_ = fileName;
    std::cout.flush();
    // The editor puts its own modes back before the interrupt reaches this.
    InterruptAtPrompt interrupt;
    int count = 0;
    const char* read = el_gets(editLine_, &count);
    std::fflush(stdout);
    if (read == nullptr || count <= 0) {
      // The shell's prompt then starts on a line of its own.
      std::cout << '\n' << std::flush;
      return std::nullopt;
    }
    std::string line(read, static_cast<size_t>(count));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      HistEvent event;
      console::history(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

  void write(std::string_view text) { std::cout.write(text.data(), static_cast<std::streamsize>(text.size())); }

  void writeHeldLine() {
    write(heldLine_);
    heldLine_.clear();
  }

  EditLine* editLine_;
  History* history_;
  std::string heldLine_;
  std::string prompt_;
  bool completingFileNames_ = false;
};

}  // namespace

std::unique_ptr<Console> makeLineEditingConsole() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return nullptr;
  try {
    libraries::editLibrary();
  } catch (const libraries::MissingLibrary&) {
    // Without libedit the prompts are read as on a pipe: the dialogue is the same, only not edited.
    return nullptr;
  }
  // The editor reads and shows characters, not bytes, in the user's encoding.
  std::setlocale(LC_CTYPE, "");
  History* history = history_init();
  if (history == nullptr) return nullptr;
  EditLine* editLine = el_init("wadtools", stdin, stdout, stderr);
  if (editLine == nullptr) {
    history_end(history);
    return nullptr;
  }
  return std::make_unique<LineEditingConsole>(editLine, history);
}

}  // namespace console
