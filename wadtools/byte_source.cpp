/*
 * Serves bytes by position from an open file or from a string held in memory, behind one
 * interface. Opening resolves the path, opens it and checks what was opened before a source is
 * built. A file that does not exist yields null, other failures throw. Reads carry their own
 * offset and keep no position between calls, so their order does not matter.
 */
#include "wadtools/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "wadtools/dos_path.h"
#include "wadtools/errors.h"
#include "wadtools/file_descriptor.h"

namespace wadtools {

namespace {

class FileSource : public ByteSource {
 public:
  // The length is fixed at opening; a file that grows later is still read only up to it.
  FileSource(FileDescriptor fd, uint64_t length, std::string name)
      : fd_(std::move(fd)), length_(length), name_(std::move(name)) {}

  uint64_t length() const override { return length_; }

  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    // This also keeps the subtraction below from wrapping around.
    if (offset >= length_) return 0;
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(out.size(), length_ - offset));
    size_t done = 0;
    // One pread may return less than asked, so the loop goes on until the range is full or the
    // file ends.
    while (done < wanted) {
      ssize_t n = ::pread(fd_.get(), out.data() + done, wanted - done, static_cast<off_t>(offset + done));
      // A signal interrupted the call before any byte was read, so the same range is asked for
      // again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw fileError("read", name_, errno);
      if (n == 0) break;  // the file shrank under us: read as far as it goes
      done += static_cast<size_t>(n);
    }
    return done;
  }

 private:
  FileDescriptor fd_;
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

}  // namespace

std::unique_ptr<ByteSource> makeMemorySource(std::string bytes) { return std::make_unique<MemorySource>(std::move(bytes)); }

std::unique_ptr<ByteSource> openFileSource(const std::string& path) {
  std::optional<std::string> found = findExistingPath(path);
  if (!found) return nullptr;
  // Non-blocking, so a FIFO named like a WAD cannot hang the program.
  FileDescriptor fd(::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.isOpen()) {
    // The file can vanish between the lookup and the open, which counts as not found.
    if (errno == ENOENT) return nullptr;
    throw fileError("open", path, errno);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw fileError("open", path, errno);
  // A directory can be opened read-only without error, and so can a FIFO, so both are turned away
  // here.
  if (!S_ISREG(info.st_mode)) throw fileError("open", path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  return std::make_unique<FileSource>(std::move(fd), static_cast<uint64_t>(info.st_size), path);
}

}  // namespace wadtools
