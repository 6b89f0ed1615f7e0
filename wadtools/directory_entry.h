#pragma once

#include <cstdint>

#include "wadtools/lump_name.h"

namespace wadtools {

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

}  // namespace wadtools
