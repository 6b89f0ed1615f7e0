#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "wad/wad_reader.h"

namespace census {

// Where the census's fields lie in the records of the map lumps: a record's
// length in bytes, then the offset of each field read.
struct ThingRecordLayout {
  static constexpr size_t bytes = 20, type = 10, flags = 12;
};
struct LinedefRecordLayout {
  // `key` is the fourth argument, which names the key of a locked door.
  static constexpr size_t bytes = 16, special = 6, key = 10;
};
struct SectorRecordLayout {
  // Only the low byte of the special is read.
  static constexpr size_t bytes = 26, special = 22;
};

// Hands every record of a lump to `visit`, read in bulk and only as far as
// the lump and the file go. A trailing partial record comes last, shorter
// than `recordSize` (the reader's chunks hold whole records but the last).
template <typename Visit>
void forEachRecord(wad::WadReader& reader, const wad::DirectoryEntry& entry, size_t recordSize,
                   Visit&& visit) {
  reader.forEachChunk(entry, recordSize, [&](std::span<const uint8_t> chunk) {
    size_t at = 0;
    for (; at + recordSize <= chunk.size(); at += recordSize) visit(chunk.subspan(at, recordSize));
    if (at < chunk.size()) visit(chunk.subspan(at));
  });
}

}  // namespace census
