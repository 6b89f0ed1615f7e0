#include "parallel/recording_target.h"

namespace parallel {

void RecordingTarget::beginSection(const std::string& path) {
  log_->add([this, path] { destination_.beginSection(path); });
}

void RecordingTarget::append(std::string_view bytes) {
  log_->add([this, piece = std::string(bytes)] { destination_.append(piece); });
}

void RecordingTarget::endSection() {
  log_->add([this] { destination_.endSection(); });
}

void RecordingTarget::release() {
  log_->add([this] { destination_.release(); });
}

}  // namespace parallel
