#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "parallel/event_log.h"
#include "platform/report_target.h"

namespace parallel {

// A report target on a worker: the sections it is handed are recorded in
// the current job's log, and reach `destination` (the run's own target)
// when the log is replayed. Whole sections that follow one another with
// nothing else between them are joined, and reach the destination as one
// run of sections, to be written at once.
class RecordingTarget : public platform::ReportTarget, public EventLog::Gathering {
 public:
  // `groupEnd`: what ends a group of sections in the destination (the lock
  // of a WAD's sections let go), run in its place among them.
  explicit RecordingTarget(platform::ReportTarget& destination, std::function<void()> groupEnd = {})
      : destination_(destination), groupEnd_(std::move(groupEnd)) {}

  // The log of the job now running on this target's worker.
  void recordInto(EventLog& log) {
    log_ = &log;
    log.gatherWith(this);
  }

  void beginSection(const std::string& path) override;
  void append(std::string_view bytes) override;
  void endSection() override;
  void release() override;
  // The group of sections ends here.
  void endGroup();

  EventLog::Event take() override;

 private:
  void hand();

  platform::ReportTarget& destination_;
  std::function<void()> groupEnd_;
  EventLog* log_ = nullptr;
  std::string path_;
  // Whole sections gathered, and the start of one begun after them.
  std::string bytes_;
  std::vector<size_t> ends_;
  bool open_ = false;
  size_t openStart_ = 0;
  // The group ended after the last gathered section.
  bool groupEnded_ = false;
  // A section begun before its run was handed over goes on piece by piece.
  bool streaming_ = false;
};

}  // namespace parallel
