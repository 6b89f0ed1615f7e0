#include "wad/wad_reader.h"

#include <algorithm>
#include <cstring>

#include "wad/little_endian.h"
#include "wad/map_span.h"
#include "text/screen_text.h"

namespace wad {

namespace {

constexpr size_t kChunkBytes = 256 * 1024;
constexpr uint32_t kLargestValue = 0x7FFFFFFF;
// How far ahead of the walk the lumps to be read are hinted: enough to keep
// a disk busy, little enough that the page cache keeps them until they are read.
constexpr uint64_t kHintAheadBytes = 32 * 1024 * 1024;

}  // namespace

uint64_t WadReader::open(const std::string& path) {
  openSource(platform::openFileSource(path));
  return length();
}

void WadReader::openSource(std::shared_ptr<platform::ByteSource> source) {
  source_ = std::move(source);
  // From the header on: reading ahead of it would fetch lumps no one reads.
  if (source_) source_->readsScattered();
}

void WadReader::close() { source_.reset(); }

uint64_t WadReader::length() const { return source_ ? source_->length() : 0; }

std::optional<std::string> WadReader::damage(const WadHeader& header) const {
  if (length() < HeaderLayout::bytes) return "DAMAGED FILE -- TOO SHORT FOR A WAD HEADER";
  if (!header.marked) return "DAMAGED FILE -- NOT A WAD (NO IWAD OR PWAD MARK)";
  if (header.lumpCount > kLargestValue || header.directoryOffset > kLargestValue) {
    return "DAMAGED FILE -- LUMP COUNT OR DIRECTORY OFFSET TOO LARGE";
  }
  if (uint64_t{header.directoryOffset} + EntryLayout::bytes * uint64_t{header.lumpCount} > length()) {
    return "DAMAGED FILE -- DIRECTORY GOES PAST THE END OF THE FILE";
  }
  return std::nullopt;
}

WadHeader WadReader::readHeader() {
  uint8_t bytes[HeaderLayout::bytes] = {};
  read(0, bytes);
  const uint8_t* mark = bytes + HeaderLayout::mark;
  bool marked = std::memcmp(mark, "IWAD", 4) == 0 || std::memcmp(mark, "PWAD", 4) == 0;
  return WadHeader{marked, le32(bytes + HeaderLayout::lumpCount), le32(bytes + HeaderLayout::directoryOffset)};
}

size_t WadReader::read(uint64_t offset, std::span<uint8_t> out) {
  if (!source_) return 0;
  return source_->readAt(offset, out);
}

void WadReader::walk(WadContext& context, const LumpHandlers& handlers) {
  if (!directoryBuffer_) directoryBuffer_.reset(new uint8_t[kChunkBytes]);
  std::span<uint8_t> buffer(directoryBuffer_.get(), kChunkBytes);
  const WadHeader header = context.header;
  const uint64_t count = header.lumpCount;
  DirectoryWindow window{buffer, 0, 0};
  const EntryNames nameAt = [&](uint64_t index) { return entryNameAt(header, window, index); };
  // The entries up to `mapEnd` belong to the map last found, whose lumps are
  // not counted when it is not in Hexen format.
  uint64_t mapEnd = 0;
  bool mapNotHexen = false;
  ReadAhead ahead;
  directoryCut_ = false;
  for (uint64_t index = 0; index < count; ++index) {
    context.entry = entryOf(header, window, index);
    if (index >= window.first + window.read) {
      directoryCut_ = true;
      break;
    }
    hintAhead(window, handlers, index, ahead);
    if (readsLump(handlers, context.entry.name)) ahead.passed += context.entry.size;
    context.inNotHexenMap = index < mapEnd && mapNotHexen;
    context.notHexenMarker = false;
    context.atMarker = false;
    if (index >= mapEnd) {
      if (std::optional<MapSpan> map = mapSpanAfter(index, count, nameAt)) {
        bool hexen = map->behavior;
        if (map->udmf) {
          // Read now, at the marker: its line comes before the map's lumps.
          const DirectoryEntry textmap = entryOf(header, window, index + 1);
          hexen = !handlers.textmapIsHexen || handlers.textmapIsHexen(*this, textmap);
        }
        mapEnd = map->end;
        mapNotHexen = !hexen;
        context.marker.name = text::screenSafe(trimmedName(context.entry.name));
        context.atMarker = true;
        context.notHexenMarker = mapNotHexen;
      }
    }
    dispatchEntry(*this, context, handlers);
  }
  context.notHexenMarker = false;
  context.atMarker = false;
  context.inNotHexenMap = false;
}

void WadReader::hintAhead(const DirectoryWindow& window, const LumpHandlers& handlers, uint64_t index,
                          ReadAhead& ahead) {
  // Entries before a window that moved on were dispatched, not hinted.
  ahead.next = std::max({ahead.next, index, window.first});
  if (!source_->waitedForDisk()) return;
  // Lumps that follow each other in the file go in one hint.
  uint64_t start = 0;
  uint64_t end = 0;
  const uint64_t windowEnd = window.first + window.count;
  for (; ahead.next < windowEnd && ahead.hinted < ahead.passed + kHintAheadBytes; ++ahead.next) {
    const uint8_t* p = window.bytes.data() + (ahead.next - window.first) * EntryLayout::bytes;
    LumpName name;
    std::memcpy(name.data(), p + EntryLayout::name, name.size());
    if (!readsLump(handlers, name)) continue;
    uint64_t offset = le32(p + EntryLayout::offset);
    uint64_t size = le32(p + EntryLayout::size);
    if (offset != end) {
      if (end > start) source_->willRead(start, end - start);
      start = offset;
    }
    end = offset + size;
    ahead.hinted += size;
  }
  if (end > start) source_->willRead(start, end - start);
}

DirectoryEntry WadReader::entryOf(const WadHeader& header, DirectoryWindow& window, uint64_t index) {
  const uint8_t* p = entryAt(header, window, index);
  DirectoryEntry entry;
  entry.offset = le32(p + EntryLayout::offset);
  entry.size = le32(p + EntryLayout::size);
  std::memcpy(entry.name.data(), p + EntryLayout::name, entry.name.size());
  return entry;
}

const uint8_t* WadReader::entryAt(const WadHeader& header, DirectoryWindow& window, uint64_t index) {
  if (index < window.first || index >= window.first + window.count) {
    size_t entries = static_cast<size_t>(std::min<uint64_t>(header.lumpCount - index, window.bytes.size() / EntryLayout::bytes));
    size_t got = read(header.directoryOffset + index * EntryLayout::bytes, window.bytes.subspan(0, entries * EntryLayout::bytes));
    // Bytes missing at the end of the file are read as 0; the caller checks
    // the directory first, so this happens only if the file shrinks, and the
    // walk ends at the first entry lost.
    window.read = got / EntryLayout::bytes;
    std::fill(window.bytes.begin() + static_cast<std::ptrdiff_t>(got),
              window.bytes.begin() + static_cast<std::ptrdiff_t>(entries * EntryLayout::bytes), 0);
    window.first = index;
    window.count = entries;
  }
  return window.bytes.data() + (index - window.first) * EntryLayout::bytes;
}

LumpName WadReader::entryNameAt(const WadHeader& header, const DirectoryWindow& window, uint64_t index) {
  LumpName name{};
  if (index >= window.first && index < window.first + window.count) {
    std::memcpy(name.data(), window.bytes.data() + (index - window.first) * EntryLayout::bytes + EntryLayout::name, 8);
    return name;
  }
  // Past the window the name alone is read, so the window stays on the current entry.
  uint8_t bytes[8] = {};
  read(header.directoryOffset + index * EntryLayout::bytes + EntryLayout::name, bytes);
  std::memcpy(name.data(), bytes, 8);
  return name;
}

LumpExtent WadReader::extentOf(const DirectoryEntry& entry) const {
  uint64_t fileLength = length();
  uint64_t start = entry.offset;
  uint64_t end = start + entry.size;
  LumpExtent extent;
  extent.offset = start;
  extent.truncated = end > fileLength;
  extent.available = start >= fileLength ? 0 : std::min(end, fileLength) - start;
  return extent;
}

void WadReader::forEachChunk(const DirectoryEntry& entry, size_t recordSize,
                             const std::function<void(std::span<const uint8_t>)>& visit) {
  LumpExtent extent = extentOf(entry);
  if (extent.available == 0) return;
  // Records larger than the buffer (none of the map lumps') arrive in pieces.
  size_t chunk = recordSize > kChunkBytes ? kChunkBytes : kChunkBytes / recordSize * recordSize;
  if (!chunkBuffer_) chunkBuffer_.reset(new uint8_t[kChunkBytes]);
  std::span<uint8_t> buffer(chunkBuffer_.get(), static_cast<size_t>(std::min<uint64_t>(chunk, extent.available)));
  uint64_t position = extent.offset;
  uint64_t remaining = extent.available;
  while (remaining > 0) {
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(remaining, buffer.size()));
    size_t got = read(position, std::span<uint8_t>(buffer.data(), wanted));
    if (got == 0) break;
    visit(std::span<const uint8_t>(buffer.data(), got));
    position += got;
    remaining -= got;
    if (got < wanted) break;
  }
}

}  // namespace wad
