#pragma once

#include <string>
#include <string_view>

#include "parallel/event_log.h"
#include "platform/report_target.h"

namespace parallel {

// A report target on a worker: every section it is handed is recorded in
// the current job's log, and reaches `destination` (the run's own target)
// when the log is replayed, in the same pieces.
class RecordingTarget : public platform::ReportTarget {
 public:
  explicit RecordingTarget(platform::ReportTarget& destination) : destination_(destination) {}

  // The log of the job now running on this target's worker.
  void recordInto(EventLog& log) { log_ = &log; }

  void beginSection(const std::string& path) override;
  void append(std::string_view bytes) override;
  void endSection() override;
  void release() override;

 private:
  platform::ReportTarget& destination_;
  EventLog* log_ = nullptr;
};

}  // namespace parallel
