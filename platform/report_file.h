#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/report_target.h"

namespace platform {

// Appends each section at the end of the text file the user named. The file
// is opened at the first section of a choice and kept open until the choice
// is released; it only ever grows, and holds only whole sections.
class ReportFile : public ReportTarget {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;
  ~ReportFile() override;

  void beginSection(const std::string& path) override;
  void append(std::string_view bytes) override;
  void endSection() override;
  void release() override;

 private:
  void openFile(const std::string& path);
  // Takes back the bytes of the failed section, then ends the program.
  [[noreturn]] void failWrite(int error);

  std::string path_;  // as typed
  int fd_ = -1;
  bool regular_ = false;        // a device is never cut back
  uint64_t sectionBytes_ = 0;  // written so far in this section
};

}  // namespace platform
