#pragma once

#include <string>
#include <string_view>

namespace platform {

// Where the bytes of report sections go. The writer formats the fields; a
// target decides what a section becomes: appended to a file, sent to
// standard output, or dropped.
class ReportTarget {
 public:
  virtual ~ReportTarget() = default;

  // A section bound for `path` (the text-file name as answered) begins.
  virtual void beginSection(const std::string& path) = 0;
  // The next bytes of the section, in order; a section may come in several
  // pieces, split anywhere (even inside a CR LF).
  virtual void append(std::string_view bytes) = 0;
  // The section is complete; it is whole in its destination on return.
  virtual void endSection() = 0;
  // The user's choice of text file no longer holds: nothing more is written
  // until the next section begins.
  virtual void release() {}
};

}  // namespace platform
