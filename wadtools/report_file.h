#pragma once

#include <string>
#include <string_view>

#include "wadtools/report_target.h"

namespace wadtools {

// Appends each section at the end of the text file the user named. The file
// only ever grows: every byte goes to its real end.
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
  std::string path_;      // as typed
  std::string resolved_;  // the file actually written
  int fd_ = -1;
};

}  // namespace wadtools
