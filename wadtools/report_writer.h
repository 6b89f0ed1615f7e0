#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wadtools {

// Appends fixed-width fields to a text file, one section per open and close.
// The file only ever grows: every byte goes to its real end.
class ReportWriter {
 public:
  ReportWriter() = default;
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;
  ~ReportWriter();

  void open(const std::string& path);
  // The first `width` bytes of `text`, filled with blanks when shorter.
  void writeField(std::string_view text, size_t width);
  // Every byte of `text`, neither filled nor cut.
  void writeText(std::string_view text);
  void endLine();
  void endParagraph();
  // Writes what is buffered; the section is then complete in the file.
  void close();

  uint64_t position() const { return position_; }

 private:
  void flush();

  std::string path_;      // as typed
  std::string resolved_;  // the file actually written
  int fd_ = -1;
  std::string buffer_;
  uint64_t position_ = 0;
};

}  // namespace wadtools
