#include "platform/report_writer.h"

#include <algorithm>

#include "platform/report_file.h"

namespace platform {

namespace {

// A section up to this size reaches the target in one piece; a larger one
// (a huge MAPINFO copy) in pieces of this size, so memory stays bounded.
constexpr size_t kPieceBytes = 1024 * 1024;

}  // namespace

ReportWriter::ReportWriter() : owned_(std::make_unique<ReportFile>()), target_(owned_.get()) {}

ReportWriter::ReportWriter(ReportTarget& target) : target_(&target) {}

ReportWriter::~ReportWriter() = default;

void ReportWriter::open(const std::string& path) {
  if (inSection_) close();
  buffer_.clear();
  target_->beginSection(path);
  inSection_ = true;
}

void ReportWriter::writeField(std::string_view text, size_t width) {
  std::string_view cut = text.substr(0, std::min(text.size(), width));
  buffer_.append(cut);
  buffer_.append(width - cut.size(), ' ');
  if (buffer_.size() >= kPieceBytes) handOver();
}

void ReportWriter::writeText(std::string_view text) {
  while (text.size() > kPieceBytes) {
    size_t room = kPieceBytes - std::min(buffer_.size(), kPieceBytes);
    buffer_.append(text.substr(0, room));
    text.remove_prefix(room);
    handOver();
  }
  writeField(text, text.size());
}

void ReportWriter::endLine() { writeField("\r\n", 2); }

void ReportWriter::endParagraph() { writeField("\r\n\r\n", 4); }

void ReportWriter::handOver() {
  target_->append(buffer_);
  buffer_.clear();
}

void ReportWriter::close() {
  if (!inSection_) return;
  inSection_ = false;
  if (!buffer_.empty()) handOver();
  target_->endSection();
}

void ReportWriter::release() {
  if (inSection_) close();
  target_->release();
}

}  // namespace platform
