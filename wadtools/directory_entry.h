#pragma once

#include <cstddef>
#include <cstdint>

#include "wadtools/lump_name.h"

namespace wadtools {

// Where the header's and a directory entry's fields lie, in bytes. The
// header starts with four bytes of identification, which nothing reads.
inline constexpr size_t kHeaderSize = 12;
inline constexpr size_t kLumpCountField = 4;
inline constexpr size_t kDirectoryOffsetField = 8;
inline constexpr size_t kEntrySize = 16;
inline constexpr size_t kEntryOffsetField = 0;
inline constexpr size_t kEntrySizeField = 4;
inline constexpr size_t kEntryNameField = 8;

// The header's counts: how many entries the directory holds and where it starts.
struct WadHeader {
  uint32_t lumpCount = 0;
  uint32_t directoryOffset = 0;
};

// Offsets and sizes are held unsigned: a damaged entry of 2^31 or more is
// read only as far as the file goes.
struct DirectoryEntry {
  uint32_t offset = 0;
  uint32_t size = 0;
  LumpName name{};
};

}  // namespace wadtools
