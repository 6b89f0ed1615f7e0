#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/byte_source.h"
#include "wad/directory_entry.h"
#include "wad/lump_handlers.h"
#include "wad/wad_context.h"

namespace wad {

// Where a lump's bytes lie within the file: as far as the file goes.
struct LumpExtent {
  uint64_t offset = 0;
  uint64_t available = 0;  // bytes of the lump that lie inside the file
  bool truncated = false;  // the lump reaches past the end of the file
};

// One WAD open at a time, read by position in bulk.
class WadReader {
 public:
  // Length of the file, 0 when no such file exists. Other failures throw FatalError.
  uint64_t open(const std::string& path);
  // The source is told that reads will jump about: the walk names the lumps
  // it will read ahead of reading them.
  void openSource(std::shared_ptr<platform::ByteSource> source);
  void close();
  uint64_t length() const;
  // The open file, for another reader of it (on another thread).
  const std::shared_ptr<platform::ByteSource>& source() const { return source_; }

  // The mark and counts of the header; bytes past the end of a short file read as 0.
  WadHeader readHeader();
  // Why the file, with this header, cannot be walked, or nothing when it can.
  std::optional<std::string> damage(const WadHeader& header) const;
  // Bulk read, clamped to the file; returns the count read.
  size_t read(uint64_t offset, std::span<uint8_t> out);

  // Walks the directory in `context.header`, dispatching every entry. A
  // binary map whose lumps hold no BEHAVIOR, or a UDMF map whose TEXTMAP
  // `handlers.textmapIsHexen` refuses, is not in Hexen format: the walk marks
  // its marker and its lumps in the context, and they are not counted.
  void walk(WadContext& context, const LumpHandlers& handlers);
  // The last walk ended early: the file had shrunk below its directory.
  bool directoryCut() const { return directoryCut_; }

  LumpExtent extentOf(const DirectoryEntry& entry) const;

  // Passes the lump's bytes that lie in the file to `visit`, in chunks that
  // hold whole records of `recordSize` bytes, except the last one.
  void forEachChunk(const DirectoryEntry& entry, size_t recordSize,
                    const std::function<void(std::span<const uint8_t>)>& visit);

 private:
  // The directory entries held in the read buffer.
  struct DirectoryWindow {
    std::span<uint8_t> bytes;
    uint64_t first = 0;
    size_t count = 0;
    size_t read = 0;  // entries read whole; fewer than `count` when the file shrank
  };
  // The lumps the handlers will read, hinted to the source ahead of the walk
  // as far as the directory window goes, a bounded number of bytes ahead.
  struct ReadAhead {
    uint64_t next = 0;    // the first entry not yet looked at
    uint64_t hinted = 0;  // bytes hinted so far
    uint64_t passed = 0;  // bytes of hinted lumps the walk has dispatched
  };
  void hintAhead(const DirectoryWindow& window, const LumpHandlers& handlers, uint64_t index, ReadAhead& ahead);

  // The 16 bytes of entry `index`, read into the window when it lies outside.
  const uint8_t* entryAt(const WadHeader& header, DirectoryWindow& window, uint64_t index);
  DirectoryEntry entryOf(const WadHeader& header, DirectoryWindow& window, uint64_t index);
  LumpName entryNameAt(const WadHeader& header, const DirectoryWindow& window, uint64_t index);

  // Shared, as a WAD unpacked from an archive is held by its choice too.
  std::shared_ptr<platform::ByteSource> source_;
  // Kept between lumps and WADs: the directory's and the lumps' read buffers.
  std::unique_ptr<uint8_t[]> directoryBuffer_;
  bool directoryCut_ = false;
  std::unique_ptr<uint8_t[]> chunkBuffer_;
};

}  // namespace wad
