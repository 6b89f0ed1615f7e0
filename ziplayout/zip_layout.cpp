/*
 * Finds an archive's central directory and checks where its entries' data lies, without unpacking
 * anything. zipLayout gets the directory's place from findDirectory, loads it whole, then reads
 * the local header each central entry points to. Each entry gets a pastEnd flag; one with a
 * readable header also adds an extent, and the extents are sorted at the end to find overlaps. A
 * directory that fails a check ends the work early with read still false.
 */
#include "ziplayout/zip_layout.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace ziplayout {

namespace {

constexpr uint64_t kEndRecordBytes = 22;
constexpr uint64_t kLongestComment = 0xFFFF;
constexpr uint64_t kCentralBytes = 46;
constexpr uint64_t kLocalBytes = 30;
constexpr uint32_t kAll32 = 0xFFFFFFFF;

// Built byte by byte, so the host's byte order and the pointer's alignment don't matter.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return static_cast<uint32_t>(le16(p)) | static_cast<uint32_t>(le16(p + 2)) << 16; }
uint64_t le64(const uint8_t* p) { return static_cast<uint64_t>(le32(p)) | static_cast<uint64_t>(le32(p + 4)) << 32; }

// An empty read is never asked for: an empty buffer may have no address.
bool readWhole(const ReadAt& read, uint64_t offset, std::span<uint8_t> out) {
  return out.empty() || read(offset, out) == out.size();
}

struct Directory {
  uint64_t entries = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
};

// The end record, searched from the end over the longest comment, and the
// ZIP64 end record it points to when its fields are full.
std::optional<Directory> findDirectory(const ReadAt& read, uint64_t length) {
  if (length < kEndRecordBytes) return std::nullopt;
  // At most 22 + 65535 = 65557 bytes, or the whole archive when it is shorter.
  const uint64_t span = std::min(length, kEndRecordBytes + kLongestComment);
  std::vector<uint8_t> tail(static_cast<size_t>(span));
  if (!readWhole(read, length - span, tail)) return std::nullopt;
  // Goes from the last place a 22-byte record fits down to 0: a 100-byte tail starts at 78.
  for (size_t at = tail.size() - kEndRecordBytes + 1; at-- > 0;) {
    const uint8_t* p = tail.data() + at;
    if (std::memcmp(p, "PK\5\6", 4) != 0) continue;
    // The values follow Directory's order, not the record's, where size comes before offset.
    Directory directory{le16(p + 10), le32(p + 16), le32(p + 12)};
    const uint64_t record = length - span + at;
    const bool full = directory.entries == 0xFFFF || directory.offset == kAll32 || directory.size == kAll32;
    // Without a locator the short values stand, since a full field may also be a true count.
    if (full && record >= 20) {
      uint8_t locator[20];
      if (readWhole(read, record - 20, locator) && std::memcmp(locator, "PK\6\7", 4) == 0) {
        uint8_t end64[56];
        const uint64_t at = le64(locator + 8);
        if (at > length || length - at < sizeof end64 || !readWhole(read, at, end64) || std::memcmp(end64, "PK\6\6", 4) != 0) {
          return std::nullopt;
        }
        directory = Directory{le64(end64 + 32), le64(end64 + 48), le64(end64 + 40)};
      }
    }
    return directory;
  }
  return std::nullopt;
}

struct Extent {
  uint64_t start = 0;
  uint64_t end = 0;
};

}  // namespace

ZipLayout zipLayout(const ReadAt& read, uint64_t length) {
  ZipLayout layout;
  std::optional<Directory> directory = findDirectory(read, length);
  // Each central entry takes at least 46 bytes: a count past that is a lie.
  if (!directory || directory->offset > length || directory->size > length - directory->offset ||
      directory->entries > directory->size / kCentralBytes) {
    return layout;
  }
  std::vector<uint8_t> central(static_cast<size_t>(directory->size));
  if (!readWhole(read, directory->offset, central)) return layout;
  std::vector<Extent> extents;
  size_t at = 0;
  for (uint64_t i = 0; i < directory->entries; ++i) {
    // pastEnd may already hold flags for earlier entries here, but read is still false.
    if (central.size() - at < kCentralBytes || std::memcmp(central.data() + at, "PK\1\2", 4) != 0) return layout;
    const uint8_t* p = central.data() + at;
    const uint16_t flags = le16(p + 8);
    const uint16_t method = le16(p + 10);
    uint64_t compressed = le32(p + 20);
    uint64_t size = le32(p + 24);
    const size_t nameLength = le16(p + 28), extraLength = le16(p + 30), commentLength = le16(p + 32);
    uint64_t local = le32(p + 42);
    if (central.size() - at - kCentralBytes < nameLength + extraLength + commentLength) return layout;
    const std::string name(reinterpret_cast<const char*>(p + kCentralBytes), nameLength);
    // ZIP64 sizes and offset, in this order, for the fields that are full.
    const uint8_t* extra = p + kCentralBytes + nameLength;
    for (size_t e = 0; e + 4 <= extraLength;) {
      const uint16_t id = le16(extra + e), bytes = le16(extra + e + 2);
      if (e + 4 + bytes > extraLength) break;
      if (id == 1) {
        size_t field = e + 4;
        // A value is replaced only when full, and only then does field advance. With just the
        // offset full, the first two calls leave field at e + 4 and the third reads the offset
        // there.
        auto take = [&](uint64_t& value) {
          if (value != kAll32 || field + 8 > e + 4 + bytes) return;
          value = le64(extra + field);
          field += 8;
        };
        take(size);
        take(compressed);
        take(local);
      }
      e += 4 + bytes;
    }
    at += kCentralBytes + nameLength + extraLength + commentLength;

    uint8_t header[kLocalBytes];
    bool known = local <= length && readWhole(read, local, header) && std::memcmp(header, "PK\3\4", 4) == 0;
    if (!known) {
      // A flag is still added to keep pastEnd in step with the directory, but no extent, as the
      // data's place is unknown.
      layout.pastEnd.push_back(true);
      continue;
    }
    const size_t localName = le16(header + 26), localExtra = le16(header + 28);
    std::string storedName(localName, '\0');
    readWhole(read, local + kLocalBytes, std::span<uint8_t>(reinterpret_cast<uint8_t*>(storedName.data()), localName));
    // Sizes in the local header count only without a data descriptor and ZIP64.
    const bool sizesHere = (flags & 8) == 0 && le32(header + 18) != kAll32 && le32(header + 22) != kAll32;
    if (le16(header + 8) != method || storedName != name ||
        (sizesHere && (le32(header + 18) != compressed || le32(header + 22) != size))) {
      layout.overlapping = true;
    }
    const uint64_t start = local;
    const uint64_t data = local + kLocalBytes + localName + localExtra;
    const uint64_t end = data + compressed;
    // With local 0, a 5-byte name, no extra and 100 compressed bytes, data is 35 and end 135, past
    // a 120-byte archive. The second test catches a ZIP64 size that wraps the sum.
    layout.pastEnd.push_back(end > length || end < data);
    extents.push_back({start, std::min(end, length)});
  }
  std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
  // Once sorted by start, neighbours suffice: an extent that reaches into a later one also reaches
  // into the next. Ends are exclusive, so an extent may start at 50 where another ends.
  for (size_t i = 1; i < extents.size(); ++i) {
    if (extents[i].start < extents[i - 1].end) layout.overlapping = true;
  }
  layout.read = true;
  return layout;
}

}  // namespace ziplayout
