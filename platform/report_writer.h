#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/report_target.h"

namespace platform {

// Lays down the fixed-width fields of report sections, one section per open
// and close, and hands their bytes to a target.
class ReportWriter {
 public:
  // Sections are appended to the text file named at open.
  ReportWriter();
  // Sections go to `target`, which outlives the writer.
  explicit ReportWriter(ReportTarget& target);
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
  // Hands over what is buffered; the section is then whole in the target.
  void close();
  // The choice of text file has ended (a new one will be asked for).
  void release();

 private:
  void handOver();

  std::unique_ptr<ReportTarget> owned_;
  ReportTarget* target_;
  std::string buffer_;
  bool inSection_ = false;
};

}  // namespace platform
