#pragma once

#include <cstddef>
#include <cstdint>

#include "wad/lump_name.h"

namespace wad {

// Where the fields of the header and of a directory entry lie: the length in
// bytes, then each field's offset. The header's first four bytes are its
// "IWAD" or "PWAD" mark.
struct HeaderLayout {
  static constexpr size_t bytes = 12, mark = 0, lumpCount = 4, directoryOffset = 8;
};
struct EntryLayout {
  static constexpr size_t bytes = 16, offset = 0, size = 4, name = 8;
};

// The header: its "IWAD" or "PWAD" mark, how many entries the directory holds
// and where it starts.
struct WadHeader {
  bool marked = false;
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

}  // namespace wad
