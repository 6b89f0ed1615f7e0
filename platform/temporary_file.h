#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/byte_source.h"

namespace platform {

// A file with no name, written once and then read by position; the system
// frees its space when it is closed, however the program ends.
class TemporaryFile {
 public:
  // Created in `folder`, or in $TMPDIR (else /tmp) when `folder` is empty.
  // Nothing, with the system's reason in `problem`, when it cannot be.
  static std::unique_ptr<TemporaryFile> create(const std::string& folder, std::string& problem);

  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Appends `bytes`; the system's reason when they cannot all be written.
  std::optional<std::string> append(std::span<const uint8_t> bytes);
  uint64_t size() const { return size_; }

  // The bytes written so far as a source; the file goes with it.
  static std::unique_ptr<ByteSource> toSource(std::unique_ptr<TemporaryFile> file);

 private:
  explicit TemporaryFile(int fd) : fd_(fd) {}
  int fd_;
  uint64_t size_ = 0;
};

}  // namespace platform
