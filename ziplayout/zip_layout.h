#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace ziplayout {

// Reads up to out.size() bytes at `offset`; returns the count read.
using ReadAt = std::function<size_t(uint64_t offset, std::span<uint8_t> out)>;

// What the directories of an archive say of its entries' places.
struct ZipLayout {
  // The central directory could be read; when not, nothing below is known
  // and the archive is left to the unpacker to judge.
  bool read = false;
  // Two entries' data (local header to the end of the compressed bytes)
  // share bytes, or a local header disagrees with its central entry.
  bool overlapping = false;
  // For each central entry, in the directory's order: its data reach past
  // the end of the archive.
  std::vector<bool> pastEnd;
};

// The layout of the archive of `length` bytes that `read` reads.
ZipLayout zipLayout(const ReadAt& read, uint64_t length);

}  // namespace ziplayout
