// Random bytes through the screen filter, alone and through Dialogue: what
// reaches the terminal must be well-formed UTF-8 without control characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_console.h"
#include "console/console.h"
#include "console/dialogue.h"
#include "text/screen_text.h"

namespace {

// The number of characters in `text` if it is well-formed UTF-8 with no C0,
// DEL or C1 control (line ends allowed when `lineEnds`), else -1. Written
// apart from the filter on purpose, from the encoding's table of forms.
long safeCharacters(std::string_view text, bool lineEnds) {
  long characters = 0;
  size_t i = 0;
  while (i < text.size()) {
    auto at = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = at(i);
    size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return -1;
    if (length == 1) {
      bool lineEnd = lineEnds && lead == '\n';
      if (!lineEnd && (lead < 0x20 || lead == 0x7F)) return -1;
    } else {
      // The second byte's range per lead byte: no overlong form, no surrogate, nothing past U+10FFFF.
      uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
      uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
      if (at(i + 1) < low || at(i + 1) > high) return -1;
      for (size_t k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return -1;
      }
      // U+0080 to U+009F are the C1 controls, encoded C2 80 to C2 9F.
      if (lead == 0xC2 && at(i + 1) <= 0x9F) return -1;
    }
    i += length;
    ++characters;
  }
  return characters;
}

bool allPrintableAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<uint8_t>(c) < 0x20 || static_cast<uint8_t>(c) >= 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string safe = text::screenSafe(bytes);

  long characters = safeCharacters(safe, false);
  if (characters < 0) fuzzing::fail("the filter let through a control or a malformed sequence");
  // Every character or stray byte of the input becomes exactly one character.
  if (static_cast<size_t>(characters) > size) fuzzing::fail("the filter made more characters than bytes");
  if (allPrintableAscii(bytes) && safe != bytes) fuzzing::fail("printable ASCII was changed");
  if (text::screenSafe(safe) != safe) fuzzing::fail("filtered text is not left as it is");

  std::string appended = "AB";
  text::appendScreenSafe(appended, bytes);
  if (appended != "AB" + safe) fuzzing::fail("appending differs from filtering");

  // Through the dialogue: the terminal gets the filtered text and a line end,
  // and the column counts characters, not bytes, so a tab to one column past
  // the text adds one blank.
  bool tabbed = characters + 2 <= 80;
  fuzzing::FuzzConsole console;
  {
    console::Dialogue dialogue(console);
    dialogue.sayInline(bytes);
    if (tabbed) dialogue.tabTo(static_cast<int>(characters) + 2);
    dialogue.say("");
  }
  if (console.shown != safe + (tabbed ? " \n" : "\n")) fuzzing::fail("the dialogue showed other than the filtered text");
  return 0;
}
