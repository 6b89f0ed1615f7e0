#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "wadtools/wad_reader.h"

namespace census {

// Where the census's fields lie in the records of the map lumps, in bytes.
inline constexpr size_t kThingRecordSize = 20;
inline constexpr size_t kThingTypeField = 10;
inline constexpr size_t kThingFlagsField = 12;
inline constexpr size_t kLinedefRecordSize = 16;
inline constexpr size_t kLinedefSpecialField = 6;
inline constexpr size_t kLinedefKeyField = 10;  // the fourth argument
inline constexpr size_t kSectorRecordSize = 26;
inline constexpr size_t kSectorSpecialField = 22;  // low byte only

// Hands every record of a lump to `visit`, read in bulk and only as far as
// the lump and the file go. A trailing partial record comes last, shorter
// than `recordSize` (the reader's chunks hold whole records but the last).
template <typename Visit>
void forEachRecord(wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry, size_t recordSize,
                   Visit&& visit) {
  reader.forEachChunk(entry, recordSize, [&](std::span<const uint8_t> chunk) {
    size_t at = 0;
    for (; at + recordSize <= chunk.size(); at += recordSize) visit(chunk.subspan(at, recordSize));
    if (at < chunk.size()) visit(chunk.subspan(at));
  });
}

}  // namespace census
