#pragma once

#include <string>
#include <string_view>

#include "platform/report_target.h"

namespace cli {

// Report sections that go nowhere: the census is rendered another way (JSON,
// CSV) or not at all (--quiet).
class NullReportTarget : public platform::ReportTarget {
 public:
  void beginSection(const std::string&) override {}
  void append(std::string_view) override {}
  void endSection() override {}
};

}  // namespace cli
