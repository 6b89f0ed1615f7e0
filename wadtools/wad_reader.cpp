/*
 * Reads a WAD by position from a file or from memory and walks its directory. WadReader owns one
 * ByteSource at a time, and its reads go through read(), which gives 0 bytes when nothing is open.
 * walk() decodes each entry into the shared WadContext and calls the handlers, which can fetch the
 * lump's bytes through forEachChunk(). The caller is expected to run open(), readHeader() and
 * damage() before walk().
 */
#include "wadtools/wad_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "wadtools/dos_path.h"
#include "wadtools/errors.h"

namespace wadtools {

namespace {

// Four bytes of offset, four of size and eight of name.
constexpr size_t kEntrySize = 16;
constexpr size_t kChunkBytes = 256 * 1024;
// The largest signed 32-bit number; damage() refuses header values above it.
constexpr uint32_t kLargestValue = 0x7FFFFFFF;

// Lowest byte first: 0C 00 01 00 gives 12 + 65536 = 65548. The casts come before the shifts
// because a plain byte would be promoted to int, which a shift by 24 can overflow.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Owns the descriptor and closes it when destroyed. The length is the one measured at opening and
// stays fixed even if the file changes later.
class FileSource : public ByteSource {
 public:
  FileSource(int fd, uint64_t length, std::string name) : fd_(fd), length_(length), name_(std::move(name)) {}
  ~FileSource() override { ::close(fd_); }

  uint64_t length() const override { return length_; }

  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    if (offset >= length_) return 0;
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(out.size(), length_ - offset));
    size_t done = 0;
    while (done < wanted) {
      // A positioned read leaves the descriptor's file position alone, so calls need no particular
      // order. A short count just goes round the loop again for the rest.
      ssize_t n = ::pread(fd_, out.data() + done, wanted - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw fileError("read", name_, errno);
      if (n == 0) break;  // the file shrank under us: read as far as it goes
      done += static_cast<size_t>(n);
    }
    return done;
  }

 private:
  int fd_;
  uint64_t length_;
  std::string name_;
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t length() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    if (offset >= bytes_.size()) return 0;
    size_t n = static_cast<size_t>(std::min<uint64_t>(out.size(), bytes_.size() - offset));
    std::memcpy(out.data(), bytes_.data() + offset, n);
    return n;
  }

 private:
  std::string bytes_;
};

// The value of a one- or two-character decimal field: its leading digits
// after any leading blanks, 0 when there are none.
int fieldValue(const LumpName& name, size_t first, size_t width) {
  // In "MAP07" with first 3 and width 2 this reads '0' and '7' and gives 7. A character that is no
  // digit ends the number, so "7A" gives 7 as well.
  size_t i = first;
  size_t end = first + width;
  while (i < end && name[i] == ' ') ++i;
  int value = 0;
  for (; i < end && name[i] >= '0' && name[i] <= '9'; ++i) value = value * 10 + (name[i] - '0');
  return value;
}

}  // namespace

std::unique_ptr<ByteSource> makeMemorySource(std::string bytes) { return std::make_unique<MemorySource>(std::move(bytes)); }

// Longer text is cut to eight bytes; shorter text is followed by NUL bytes, as the array starts
// out zeroed.
LumpName lumpName(std::string_view text) {
  LumpName name{};
  std::copy_n(text.begin(), std::min<size_t>(text.size(), name.size()), name.begin());
  return name;
}

std::string shownName(const LumpName& name) {
  std::string shown(name.begin(), name.end());
  std::replace(shown.begin(), shown.end(), '\0', ' ');
  return shown;
}

std::string trimmedName(const LumpName& name) {
  auto end = std::find(name.begin(), name.end(), '\0');
  return std::string(name.begin(), end);
}

bool nameStartsWith(const LumpName& name, std::string_view prefix) {
  return prefix.size() <= name.size() && std::equal(prefix.begin(), prefix.end(), name.begin());
}

// Sets only the fields its name form carries. After "E2M3" a "MAP07" changes the map number to 7
// and leaves episode 2 and mission 3 in place until resetPerWad().
void MapMarker::decode(const LumpName& name) {
  if (name[0] == 'M') mapNumber = fieldValue(name, 3, 2);
  if (name[0] == 'E') {
    episode = fieldValue(name, 1, 1);
    mission = fieldValue(name, 3, 1);
  }
}

void WadContext::resetPerWad() {
  header = WadHeader{};
  marker = MapMarker{};
  mapSequence = 1;
}

// The name tests are independent of each other, so one entry can run several slots: "MAPINFO" also
// starts with "MAP" and runs onMapMarker, then onMapInfo. The first test looks at two characters
// only and accepts whatever stands where the digits would be.
void dispatchEntry(WadReader& reader, WadContext& context, const LumpHandlers& handlers) {
  const LumpName& name = context.entry.name;
  auto run = [&](const LumpHandler& slot) {
    if (slot) slot(reader, context);
  };
  run(handlers.beforeEntry);
  if (name[0] == 'E' && name[2] == 'M') run(handlers.onMapMarker);
  if (nameStartsWith(name, "MAP")) run(handlers.onMapMarker);
  if (nameStartsWith(name, "THINGS")) run(handlers.onThings);
  if (nameStartsWith(name, "LINEDEFS")) run(handlers.onLinedefs);
  if (nameStartsWith(name, "REJECT")) run(handlers.onReject);
  if (nameStartsWith(name, "SECTORS")) run(handlers.onSectors);
  if (nameStartsWith(name, "MAPINFO")) run(handlers.onMapInfo);
  run(handlers.afterEntry);
}

// A null result means that no such file exists; every other failure is thrown, so a caller can
// tell the two apart.
std::unique_ptr<ByteSource> openFileSource(const std::string& path) {
  std::optional<std::string> found = findExistingPath(path);
  if (!found) return nullptr;
  // Non-blocking, so a FIFO named like a WAD cannot hang the program.
  int fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return nullptr;
    throw fileError("open", path, errno);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    throw fileError("open", path, error);
  }
  // Only a regular file has a size that can serve as the length of the source. The descriptor is
  // closed by hand on these paths because no FileSource owns it yet.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw fileError("open", path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  return std::make_unique<FileSource>(fd, static_cast<uint64_t>(info.st_size), path);
}

// Replacing the source destroys the one before it, which closes its file.
uint64_t WadReader::open(const std::string& path) {
  source_ = openFileSource(path);
  return length();
}

void WadReader::openSource(std::unique_ptr<ByteSource> source) { source_ = std::move(source); }

void WadReader::close() { source_.reset(); }

uint64_t WadReader::length() const { return source_ ? source_->length() : 0; }

std::optional<std::string> WadReader::damage(const WadHeader& header) const {
  if (length() < 12) return "DAMAGED FILE -- TOO SHORT FOR A WAD HEADER";
  if (header.lumpCount > kLargestValue || header.directoryOffset > kLargestValue) {
    return "DAMAGED FILE -- LUMP COUNT OR DIRECTORY OFFSET TOO LARGE";
  }
  // Added up in 64 bits, so the sum cannot wrap. With 100 bytes and a directory at 12, five
  // entries end at 92 and pass, while six end at 108 and are refused.
  if (uint64_t{header.directoryOffset} + kEntrySize * uint64_t{header.lumpCount} > length()) {
    return "DAMAGED FILE -- DIRECTORY GOES PAST THE END OF THE FILE";
  }
  return std::nullopt;
}

WadHeader WadReader::readHeader() {
  uint8_t bytes[8] = {};
  read(4, bytes);
  return WadHeader{le32(bytes), le32(bytes + 4)};
}

uint8_t WadReader::byteAt(uint64_t offset) {
  uint8_t byte = 0;
  read(offset, std::span<uint8_t>(&byte, 1));
  return byte;
}

size_t WadReader::read(uint64_t offset, std::span<uint8_t> out) {
  if (!source_) return 0;
  return source_->readAt(offset, out);
}

void WadReader::walk(WadContext& context, const LumpHandlers& handlers) {
  // The directory has a buffer of its own because handlers run in the middle of a block: if
  // forEachChunk() shared it, a lump's bytes would overwrite the entries still to be visited.
  if (!directoryBuffer_) directoryBuffer_.reset(new uint8_t[kChunkBytes]);
  std::span<uint8_t> buffer(directoryBuffer_.get(), kChunkBytes);
  uint64_t position = context.header.directoryOffset;
  uint64_t remaining = context.header.lumpCount;
  while (remaining > 0) {
    // A block holds 262144 / 16 = 16384 entries, so a directory of 40000 is read as 16384, 16384
    // and 7232.
    size_t entries = static_cast<size_t>(std::min<uint64_t>(remaining, buffer.size() / kEntrySize));
    size_t got = read(position, std::span<uint8_t>(buffer.data(), entries * kEntrySize));
    // Bytes missing at the end of the file are read as 0; the caller checks
    // the directory first, so this happens only if the file shrinks.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got),
              buffer.begin() + static_cast<std::ptrdiff_t>(entries * kEntrySize), 0);
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* p = buffer.data() + i * kEntrySize;
      context.entry.offset = le32(p);
      context.entry.size = le32(p + 4);
      std::memcpy(context.entry.name.data(), p + 8, 8);
      dispatchEntry(*this, context, handlers);
    }
    position += entries * kEntrySize;
    remaining -= entries;
  }
}

// In a file of 100 bytes, a lump at 90 of size 20 ends at 110: it is truncated with 10 bytes
// available. A lump starting at 100 or later has none. The 64-bit sums keep a large offset plus
// size from wrapping.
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

// The record size must not be 0, as the chunk size is divided by it. For records of 10 bytes a
// chunk is 262140 bytes, the largest multiple that fits in 262144. The span given to visit points
// into the shared chunk buffer, so its bytes hold only until the next chunk is read.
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
    // A short read means the file ended earlier than its measured length, so there is nothing
    // further to ask for.
    if (got < wanted) break;
  }
}

}  // namespace wadtools
