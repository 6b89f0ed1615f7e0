#include "cli/progress_line.h"

#include <string>

#include "console/console.h"
#include "text/screen_text.h"

namespace cli {

namespace {

// Enough of a name to tell the WADs apart on an 80-column line.
constexpr size_t kProgressNameBytes = 60;

}  // namespace

void ProgressLine::show(uint64_t number, std::string_view name) {
  std::string shown = text::screenSafe(name.substr(0, kProgressNameBytes));
  // Carriage return, the line, then erase what a longer line left behind.
  err_ << "\r[" << number << "/" << total_ << "] " << shown << "\x1b[K" << std::flush;
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
}

}  // namespace cli
