#pragma once

#include <cstddef>
#include <span>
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

  // Whole sections one after another, as if each were begun, appended and
  // ended in turn; `ends` holds the offset just past each in `bytes`. A
  // target may write them at once, but leaves only whole ones if it fails.
  virtual void appendSections(const std::string& path, std::string_view bytes, std::span<const size_t> ends) {
    size_t start = 0;
    for (size_t end : ends) {
      beginSection(path);
      append(bytes.substr(start, end - start));
      endSection();
      start = end;
    }
  }
};

}  // namespace platform
