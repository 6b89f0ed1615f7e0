// Random answer lines through the dialogue's questions and the answer
// parsers. The first byte picks the question; the rest are the lines typed.
// A question must take only an answer that its checks let through, and the
// text file answered must never be a WAD, a folder or a FIFO.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_folder.h"
#include "text/answer_parsing.h"
#include "console/console.h"
#include "console/dialogue.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "text/name_checks.h"
#include "console/pass_names.h"
#include "console/shared_prompts.h"

namespace {

using fuzzing::fail;

// The current folder for the run, holding a WAD, a text file, a folder and a
// FIFO, so that answers can name them.
struct AnswerFolder {
  fuzzing::FuzzFolder folder{fuzzing::FuzzFolder::Enter::yes};
  AnswerFolder() {
    std::ofstream("HEXSMALL.WAD", std::ios::binary) << std::string("PWAD\0\0\0\0\14\0\0\0", 12);
    // Begins with a WAD's mark, but its header is no WAD's: a text file may be it.
    std::ofstream("NOTES.TXT", std::ios::binary) << "PWADMAP.WAD\r\n";
    ::mkdir("MAPS", 0755);
    ::mkfifo("PIPE.TXT", 0644);
  }
};

size_t count(std::string_view text, std::string_view piece) {
  size_t found = 0;
  for (size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size())) ++found;
  return found;
}

uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Whether `path` names something a text file must not be: a folder, FIFO or
// socket, or a file whose header is a WAD's (its mark, and its directory,
// below 2^31 entries and bytes, inside the file).
bool mustNotBeWritten(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return true;
  if (!S_ISREG(info.st_mode) || info.st_size < 12) return false;
  unsigned char header[12] = {};
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(header), 12);
  if (std::memcmp(header, "IWAD", 4) != 0 && std::memcmp(header, "PWAD", 4) != 0) return false;
  uint64_t count = le32(header + 4);
  uint64_t offset = le32(header + 8);
  return count < 0x80000000u && offset < 0x80000000u && offset + 16 * count <= static_cast<uint64_t>(info.st_size);
}

// A byte 0-31 or 127, or a trailing separator: no file name at all.
bool isNoName(std::string_view name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

// An answer line the dialogue takes at all: a longer one is refused whole.
bool fitsLine(std::string_view line) { return line.size() <= console::kLongestLine; }

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A line holding a plain whole number (blanks and tabs before, blanks after)
// must give exactly that number, or Overflow outside the 16-bit range.
void checkPlainNumber(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && isBlankOrTab(line[i])) ++i;
  size_t end = line.size();
  while (end > i && line[end - 1] == ' ') --end;
  std::string_view text = line.substr(i, end - i);
  size_t digitsAt = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (text.size() <= digitsAt || text.size() - digitsAt > 9) return;
  for (size_t k = digitsAt; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') return;
  }
  long value = std::strtol(std::string(text).c_str(), nullptr, 10);
  text::NumberAnswer answer = text::parseNumberAnswer(line);
  if (value >= -32768 && value <= 32767) {
    if (answer.status != text::NumberStatus::ok || answer.value != value) fail("a whole number read wrong");
  } else if (answer.status != text::NumberStatus::overflow) {
    fail("a whole number out of range without Overflow");
  }
}

void checkParsers(std::string_view line) {
  if (std::optional<std::string> value = text::parseAnswer(line)) {
    if (value->size() > line.size()) fail("an answer longer than its line");
    if (line.find(*value) == std::string_view::npos) fail("an answer that is not in its line");
  }
  checkPlainNumber(line);

  std::string base = text::wadBaseName(line);
  if (base.find_first_of("\\/") != std::string::npos) fail("a base name holding a separator");
  if (base != text::upperCase(base)) fail("a base name not in upper case");
}

// Which line the question took: the first one its parser accepts.
template <typename Accepts>
std::optional<size_t> firstAccepted(const std::vector<std::string>& lines, Accepts accepts) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (accepts(lines[i])) return i;
  }
  return std::nullopt;
}

void askOnce(fuzzing::FuzzConsole& console, const std::vector<std::string>& lines) {
  std::optional<size_t> taken =
      firstAccepted(lines, [](const std::string& l) { return fitsLine(l) && text::parseAnswer(l).has_value(); });
  console::Dialogue dialogue(console);
  try {
    std::string value = dialogue.ask("NAME");
    if (!taken || value != *text::parseAnswer(lines[*taken])) fail("ask took another line");
  } catch (const platform::ProgramEnd&) {
    if (taken) fail("ask ended with an acceptable line left");
  }
  dialogue.flush();
  size_t refused = taken ? *taken : lines.size();
  if (count(console.shown, "Redo from start\n") != refused) fail("not one Redo from start per refused line");
}

void askNumberOnce(fuzzing::FuzzConsole& console, const std::vector<std::string>& lines) {
  auto accepts = [](const std::string& l) {
    return fitsLine(l) && text::parseNumberAnswer(l).status == text::NumberStatus::ok;
  };
  std::optional<size_t> taken = firstAccepted(lines, accepts);
  console::Dialogue dialogue(console);
  try {
    int16_t value = dialogue.askNumber("SKILL");
    if (!taken || value != text::parseNumberAnswer(lines[*taken]).value) fail("askNumber took another line");
  } catch (const platform::ProgramEnd&) {
    if (taken) fail("askNumber ended with an acceptable line left");
  }
}

// Two passes, so that SAME in the second stands for a name the first took.
void askTextFileTwice(fuzzing::FuzzConsole& console) {
  console::Dialogue dialogue(console);
  console::PassNames names;
  for (int pass = 0; pass < 2; ++pass) {
    std::string name;
    try {
      name = console::askTextFileName(dialogue, names, "BANNER");
    } catch (const platform::ProgramEnd&) {
      return;
    }
    if (name.empty() || text::fileNameProblem(name, text::FileKind::text)) fail("a refused text-file name taken");
    if (text::isAnswer(name, "QUIT")) fail("QUIT taken as a text file");
    if (isNoName(name)) fail("a control byte or a trailing separator taken in a text-file name");
    if (std::optional<std::string> path = platform::pathForNewFile(name); path && mustNotBeWritten(*path)) {
      fail("a WAD, a folder or a FIFO taken as the text file");
    }
    names.rememberForNextPass();
  }
}

void askWadTwice(fuzzing::FuzzConsole& console) {
  console::Dialogue dialogue(console);
  console::PassNames names;
  for (int pass = 0; pass < 2; ++pass) {
    try {
      wad::WadChoice choice = console::askWadName(dialogue, names);
      const std::string& base = choice.displayName;
      if (base.size() < 4 || base.compare(base.size() - 4, 4, ".WAD") != 0) fail("a WAD name without .WAD taken");
      if (base != text::wadBaseName(choice.path) || choice.listed) fail("a typed WAD's names disagree");
    } catch (const platform::ProgramEnd&) {
      return;
    }
    names.rememberForNextPass();
  }
}

void askYesNoOnce(fuzzing::FuzzConsole& console, const std::vector<std::string>& lines, bool quitAllowed) {
  auto word = [](const std::string& l) {
    return fitsLine(l) ? text::upperCase(text::parseAnswer(l).value_or("?")) : std::string("?");
  };
  std::optional<size_t> taken = firstAccepted(lines, [&](const std::string& l) {
    std::string w = word(l);
    return w == "Y" || w == "YES" || w == "N" || w == "NO" || (quitAllowed && w == "QUIT");
  });
  console::Dialogue dialogue(console);
  try {
    bool yes = console::askYesNo(dialogue, "AGAIN", quitAllowed);
    if (!taken || word(lines[*taken]) == "QUIT" || yes != (word(lines[*taken])[0] == 'Y')) fail("askYesNo took another line");
  } catch (const platform::ProgramEnd&) {
    if (taken && word(lines[*taken]) != "QUIT") fail("askYesNo ended on a yes or no");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static AnswerFolder answerFolder;
  // As at the start of a pass: each input is a pass of its own. Forgotten
  // at its end too, so that no input leaves more allocations than it frees
  // (the fuzzer would run each such input again, looking for a leak).
  platform::forgetFolders();
  struct ForgetAtEnd {
    ~ForgetAtEnd() { platform::forgetFolders(); }
  } forgetAtEnd;
  if (size == 0) return 0;
  std::vector<std::string> lines = fuzzing::splitLines(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  for (const std::string& line : lines) checkParsers(line);

  fuzzing::FuzzConsole console(lines);
  switch (data[0] % 6) {
    case 0:
      askOnce(console, lines);
      break;
    case 1:
      askNumberOnce(console, lines);
      break;
    case 2:
      askTextFileTwice(console);
      break;
    case 3:
      askWadTwice(console);
      break;
    default:
      askYesNoOnce(console, lines, data[0] % 6 == 4);
      break;
  }
  return 0;
}
