/*
 * Passes the bytes of report sections on to a stream, filtered first for a terminal and then with
 * CR LF turned to LF where asked, and throws at a section's end once the stream has failed.
 */
#include "cli/standard_output_target.h"

#include "console/console.h"
#include "platform/errors.h"
#include "text/screen_text.h"

namespace cli {

void StandardOutputTarget::beginSection(const std::string&) { heldReturn_ = false; }

void StandardOutputTarget::append(std::string_view bytes) {
  if (screen_) {
    std::string shown;
    text::appendScreenSafeLines(shown, bytes);
    write(shown);
    return;
  }
  write(bytes);
}

void StandardOutputTarget::write(std::string_view bytes) {
  if (ends_ == LineEnds::asWritten) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  std::string converted;
  converted.reserve(bytes.size() + 1);
  for (char c : bytes) {
    // "A\r" followed by "\nB" in the next piece gives "A\nB", while "\r\r\n" gives "\r\n": only
    // the CR right before the LF is dropped.
    if (heldReturn_ && c != '\n') converted += '\r';
    heldReturn_ = c == '\r';
    if (!heldReturn_) converted += c;
  }
  out_.write(converted.data(), static_cast<std::streamsize>(converted.size()));
}

void StandardOutputTarget::endSection() {
  if (heldReturn_) out_.put('\r');
  heldReturn_ = false;
  // A closed standard output ends the run at once, not at the end.
  if (!out_) throw platform::FatalError("cannot write standard output");
}

}  // namespace cli
