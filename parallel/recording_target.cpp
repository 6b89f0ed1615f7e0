#include "parallel/recording_target.h"

#include <utility>

namespace parallel {

namespace {

// Past this much gathered, the sections go to the log, so the writing
// thread has them while the worker goes on.
constexpr size_t kGatherBytes = 256 * 1024;

}  // namespace

void RecordingTarget::beginSection(const std::string& path) {
  if (path != path_) {
    hand();
    path_ = path;
  }
  open_ = true;
  openStart_ = bytes_.size();
  groupEnded_ = false;
}

void RecordingTarget::append(std::string_view bytes) {
  if (streaming_) {
    log_->add([this, piece = std::string(bytes)] { destination_.append(piece); });
    return;
  }
  bytes_.append(bytes);
}

void RecordingTarget::endSection() {
  open_ = false;
  if (streaming_) {
    streaming_ = false;
    log_->add([this] { destination_.endSection(); });
    return;
  }
  ends_.push_back(bytes_.size());
  if (bytes_.size() >= kGatherBytes) hand();
}

void RecordingTarget::release() {
  log_->add([this] { destination_.release(); });
}

void RecordingTarget::endGroup() {
  if (ends_.empty() || open_) {
    log_->add([this] { groupEnd_(); });
    return;
  }
  groupEnded_ = true;
}

void RecordingTarget::hand() {
  if (EventLog::Event gathered = take()) log_->add(std::move(gathered));
}

EventLog::Event RecordingTarget::take() {
  if (ends_.empty() && !open_) return {};
  if (streaming_) return {};
  // A section still open goes on as its pieces come, after the whole ones.
  const bool open = open_;
  std::string opened = open ? bytes_.substr(openStart_) : std::string();
  bytes_.resize(open ? openStart_ : bytes_.size());
  streaming_ = open;
  EventLog::Event event = [this, path = path_, bytes = std::move(bytes_), ends = std::move(ends_),
                           groupEnded = groupEnded_, open, opened = std::move(opened)] {
    if (!ends.empty()) destination_.appendSections(path, bytes, ends);
    if (groupEnded) groupEnd_();
    if (open) {
      destination_.beginSection(path);
      if (!opened.empty()) destination_.append(opened);
    }
  };
  bytes_.clear();
  ends_.clear();
  groupEnded_ = false;
  return event;
}

}  // namespace parallel
