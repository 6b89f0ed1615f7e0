#include "platform/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "text/answer_parsing.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/file_descriptor.h"

namespace platform {

namespace {

constexpr const char* kNotAPlainFile = "NOT A PLAIN FILE";

class FileSource : public ByteSource {
 public:
  FileSource(FileDescriptor fd, uint64_t length, std::string name)
      : fd_(std::move(fd)), length_(length), name_(std::move(name)) {}

  uint64_t length() const override { return length_; }

  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    if (offset >= length_) return 0;
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(out.size(), length_ - offset));
    size_t done = 0;
    while (done < wanted) {
      ssize_t n = -1;
      if (!waited_) {
        // Only from the page cache: a read that would wait tells that the file is not there.
        iovec piece{out.data() + done, wanted - done};
        n = ::preadv2(fd_.get(), &piece, 1, static_cast<off_t>(offset + done), RWF_NOWAIT);
        if (n < 0 && errno != EINTR) {
          // EAGAIN, or a system that cannot tell (EOPNOTSUPP): read as usual from now on.
          waited_ = true;
          if (scattered_) ::posix_fadvise(fd_.get(), 0, 0, POSIX_FADV_RANDOM);
          continue;
        }
      } else {
        n = ::pread(fd_.get(), out.data() + done, wanted - done, static_cast<off_t>(offset + done));
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw fileError("read", name_, errno);
      if (n == 0) break;  // the file shrank under us: read as far as it goes
      done += static_cast<size_t>(n);
    }
    return done;
  }

  // Advice only: a system that ignores it reads the same bytes, later. Given
  // once a read misses the page cache: a file that is there needs none.
  void readsScattered() override { scattered_ = true; }
  bool waitedForDisk() const override { return waited_; }
  void willRead(uint64_t offset, uint64_t length) override {
    ::posix_fadvise(fd_.get(), static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_WILLNEED);
  }

 private:
  FileDescriptor fd_;
  uint64_t length_;
  std::string name_;
  // A read found bytes that were not in the page cache.
  bool waited_ = false;
  bool scattered_ = false;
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

std::unique_ptr<ByteSource> makeFileSource(FileDescriptor fd, uint64_t length, std::string name) {
  return std::make_unique<FileSource>(std::move(fd), length, std::move(name));
}

namespace {

std::string upperReason(int error) { return text::upperCase(std::strerror(error)); }

FileIdentity identityFrom(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace

InputOpening openInputFile(const std::string& name) {
  InputOpening opening;
  // The system would take the name only up to its NUL: another file's name.
  if (name.find('\0') != std::string::npos) {
    opening.cannotRead = upperReason(EINVAL);
    return opening;
  }
  std::optional<std::string> found = findExistingPath(name);
  struct stat info {};
  if (!found) {
    // A folder on the way that may not be searched hides the file: say why.
    if (::stat(name.c_str(), &info) != 0 && errno == EACCES) opening.cannotRead = upperReason(EACCES);
    return opening;
  }
  if (::stat(found->c_str(), &info) != 0) {
    if (errno != ENOENT) opening.cannotRead = upperReason(errno);
    return opening;
  }
  if (!S_ISREG(info.st_mode)) {
    opening.cannotRead = kNotAPlainFile;
    return opening;
  }
  // Non-blocking: should the name be swapped for a FIFO meanwhile, the open
  // still returns at once, and the length below refuses it.
  FileDescriptor fd(::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.isOpen()) {
    if (errno != ENOENT) opening.cannotRead = upperReason(errno);
    return opening;
  }
  // The length of what was opened, told by the file itself rather than by a
  // second stat: a FIFO or socket has none (ESPIPE) and is refused.
  off_t end = ::lseek(fd.get(), 0, SEEK_END);
  if (end < 0) {
    opening.cannotRead = kNotAPlainFile;
    return opening;
  }
  opening.identity = identityFrom(info);
  opening.source = std::make_unique<FileSource>(std::move(fd), static_cast<uint64_t>(end), name);
  return opening;
}

std::unique_ptr<ByteSource> openFileSource(const std::string& name) {
  InputOpening opening = openInputFile(name);
  if (!opening.cannotRead.empty()) throw fileError("open", name, opening.cannotRead);
  return std::move(opening.source);
}

std::optional<FileIdentity> identityOf(const std::string& name) {
  std::optional<std::string> found = findExistingPath(name);
  struct stat info {};
  if (!found || ::stat(found->c_str(), &info) != 0) return std::nullopt;
  return identityFrom(info);
}

}  // namespace platform
