#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "wadtools/wad_reader.h"

namespace census {

inline constexpr size_t kMaxRecordSize = 32;

// Hands every record of a lump to `visit`, read in bulk and only as far as
// the lump and the file go. A trailing partial record comes last, shorter
// than `recordSize`; a record split between two chunks is joined first.
template <typename Visit>
void forEachRecord(wadtools::WadReader& reader, const wadtools::DirectoryEntry& entry, size_t recordSize,
                   Visit&& visit) {
  std::array<uint8_t, kMaxRecordSize> carry{};
  size_t carried = 0;
  reader.forEachChunk(entry, recordSize, [&](std::span<const uint8_t> chunk) {
    if (carried > 0) {
      size_t taken = std::min(recordSize - carried, chunk.size());
      std::copy_n(chunk.begin(), taken, carry.begin() + static_cast<std::ptrdiff_t>(carried));
      carried += taken;
      chunk = chunk.subspan(taken);
      if (carried < recordSize) return;
      visit(std::span<const uint8_t>(carry.data(), recordSize));
      carried = 0;
    }
    size_t whole = chunk.size() / recordSize * recordSize;
    for (size_t at = 0; at < whole; at += recordSize) visit(chunk.subspan(at, recordSize));
    carried = chunk.size() - whole;
    std::copy(chunk.begin() + static_cast<std::ptrdiff_t>(whole), chunk.end(), carry.begin());
  });
  if (carried > 0) visit(std::span<const uint8_t>(carry.data(), carried));
}

}  // namespace census
