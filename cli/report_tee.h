#pragma once

#include <string>
#include <string_view>

#include "platform/report_target.h"

namespace cli {

// Every section to two targets in turn: the text file of --report and the
// text on standard output.
class ReportTee : public platform::ReportTarget {
 public:
  ReportTee(platform::ReportTarget& first, platform::ReportTarget& second) : first_(first), second_(second) {}

  void beginSection(const std::string& path) override {
    first_.beginSection(path);
    second_.beginSection(path);
  }
  void append(std::string_view bytes) override {
    first_.append(bytes);
    second_.append(bytes);
  }
  void endSection() override {
    first_.endSection();
    second_.endSection();
  }
  void release() override {
    first_.release();
    second_.release();
  }

 private:
  platform::ReportTarget& first_;
  platform::ReportTarget& second_;
};

}  // namespace cli
