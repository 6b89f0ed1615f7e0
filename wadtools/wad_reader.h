#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The eight raw name bytes of a directory entry, NUL bytes included.
using LumpName = std::array<char, 8>;

LumpName lumpName(std::string_view text);
// The name as the screens show it: every NUL byte a blank.
std::string shownName(const LumpName& name);
// The name up to its first NUL, for messages.
std::string trimmedName(const LumpName& name);
// The leading characters of the name equal `prefix`, case-sensitively.
bool nameStartsWith(const LumpName& name, std::string_view prefix);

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

struct MapMarker {
  int episode = 0;
  int mission = 0;
  int mapNumber = 0;

  // "MAP07" sets the map number, "E2M3" the episode and mission.
  void decode(const LumpName& name);
};

// The state of the WAD being examined, shared by the walk and the handlers.
struct WadContext {
  std::string path;
  std::string displayName;
  WadHeader header;
  DirectoryEntry entry;
  MapMarker marker;
  int mapSequence = 1;
  uint64_t length = 0;

  void resetPerWad();
};

class WadReader;
using LumpHandler = std::function<void(WadReader&, WadContext&)>;

// The eight slots of the walk, in dispatch order; empty slots do nothing.
struct LumpHandlers {
  LumpHandler beforeEntry;
  LumpHandler onMapMarker;
  LumpHandler onThings;
  LumpHandler onLinedefs;
  LumpHandler onReject;
  LumpHandler onSectors;
  LumpHandler onMapInfo;
  LumpHandler afterEntry;
};

// Runs the slots of one entry in dispatch order.
void dispatchEntry(WadReader& reader, WadContext& context, const LumpHandlers& handlers);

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
  void openSource(std::unique_ptr<ByteSource> source);
  void close();
  uint64_t length() const;

  // Bytes 4 to 11; bytes past the end of a short file read as 0.
  WadHeader readHeader();
  // Why the file, with this header, cannot be walked, or nothing when it can.
  std::optional<std::string> damage(const WadHeader& header) const;
  uint8_t byteAt(uint64_t offset);
  // Bulk read, clamped to the file; returns the count read.
  size_t read(uint64_t offset, std::span<uint8_t> out);

  // Walks the directory in `context.header`, dispatching every entry.
  void walk(WadContext& context, const LumpHandlers& handlers);

  LumpExtent extentOf(const DirectoryEntry& entry) const;

  // Passes the lump's bytes that lie in the file to `visit`, in chunks that
  // hold whole records of `recordSize` bytes, except the last one.
  void forEachChunk(const DirectoryEntry& entry, size_t recordSize,
                    const std::function<void(std::span<const uint8_t>)>& visit);

 private:
  std::unique_ptr<ByteSource> source_;
  // Kept between lumps and WADs: the directory's and the lumps' read buffers.
  std::unique_ptr<uint8_t[]> directoryBuffer_;
  std::unique_ptr<uint8_t[]> chunkBuffer_;
};

}  // namespace wadtools
