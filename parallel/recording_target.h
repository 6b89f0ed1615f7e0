#pragma once

#include <string>
#include <string_view>

#include "parallel/event_log.h"
#include "wadtools/report_target.h"

namespace parallel {

// A report target on a worker: every section it is handed is recorded in
// the current job's log, and reaches `destination` (the run's own target)
// when the log is replayed, in the same pieces.
class RecordingTarget : public wadtools::ReportTarget {
 public:
  explicit RecordingTarget(wadtools::ReportTarget& destination) : destination_(destination) {}

  // The log of the job now running on this target's worker.
  void recordInto(EventLog& log) { log_ = &log; }

  void beginSection(const std::string& path) override;
  void append(std::string_view bytes) override;
  void endSection() override;
  void release() override;

 private:
  wadtools::ReportTarget& destination_;
  EventLog* log_ = nullptr;
};

}  // namespace parallel
