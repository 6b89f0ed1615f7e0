/*
 * Makes arbitrary bytes fit for display. All entry points end in appendScreenSafe, which copies
 * runs of printable ASCII and asks utf8SequenceAt about bytes from 0x80 up. The line variant
 * splits the text at line ends and tabs first.
 */
#include "text/screen_text.h"

#include <cstdint>

namespace text {

namespace {

struct Utf8Sequence {
  size_t length = 0;  // 0: the byte at `i` starts no well-formed sequence
  uint32_t code = 0;
};

Utf8Sequence utf8SequenceAt(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  size_t length = 0;
  uint32_t lowest = 0;
  uint32_t code = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 only codes beyond
  // 0x10FFFF, so the ranges leave them out.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, lowest = 0x80, code = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, lowest = 0x800, code = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, lowest = 0x10000, code = b & 0x07;
  } else {
    return {};
  }
  // Must come before the loop, which reads the following bytes without a bounds check.
  if (i + length > s.size()) return {};
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {};
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // `lowest` rejects overlong forms: E0 80 AF decodes to 0x2F, below 0x800. Surrogates are
  // rejected too.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {length, code};
}

}  // namespace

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
      // Only one byte is skipped, so valid text right after a broken start survives: E2 followed
      // by "A" gives "?A".
      out += '?';
      ++i;
    }
  }
}

void appendScreenSafeLines(std::string& out, std::string_view bytes) {
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // These three are ASCII bytes, which never occur inside a well-formed multi-byte sequence, so
    // splitting here cannot break a character.
    if (bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\t') continue;
    appendScreenSafe(out, bytes.substr(start, i - start));
    out += bytes[i];
    start = i + 1;
  }
  appendScreenSafe(out, bytes.substr(start));
}

}  // namespace text
