#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/report_target.h"

namespace cli {

// How the report's CR LF line ends reach standard output.
enum class LineEnds { asWritten, lineFeed };

// Report sections written to a stream (standard output) instead of a file:
// as written, or with every CR LF made LF for the text on a terminal or in a
// pipe. A CR not followed by LF stays.
class StandardOutputTarget : public platform::ReportTarget {
 public:
  // `screen`: the stream is a terminal, so every byte passes the screen
  // filter (line ends and tabs excepted) and no name can send it commands.
  StandardOutputTarget(std::ostream& out, LineEnds ends, bool screen = false)
      : out_(out), ends_(ends), screen_(screen) {}

  void beginSection(const std::string& path) override;
  void append(std::string_view bytes) override;
  void endSection() override;

 private:
  void write(std::string_view bytes);

  std::ostream& out_;
  LineEnds ends_;
  bool screen_;
  // A CR at the end of one piece waits to see whether LF begins the next.
  bool heldReturn_ = false;
};

}  // namespace cli
