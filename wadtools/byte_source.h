#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace wadtools {

// Bytes read by position. The real one is a file; tests hand in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t length() const = 0;
  // Copies up to out.size() bytes from `offset`, fewer at the end; returns the count.
  virtual size_t readAt(uint64_t offset, std::span<uint8_t> out) = 0;
};

std::unique_ptr<ByteSource> makeMemorySource(std::string bytes);
// The file a name stands for (see dos_path.h), read only; nothing when no such
// file exists. Other failures throw FatalError.
std::unique_ptr<ByteSource> openFileSource(const std::string& name);

}  // namespace wadtools
