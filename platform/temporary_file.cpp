/*
 * Makes nameless scratch files for bytes that are written in order and later read back. create
 * opens the descriptor, append fills it and counts the bytes, and toSource passes descriptor and
 * count on to a ByteSource, after which the TemporaryFile is spent.
 */
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/errors.h"

namespace platform {

namespace {

std::string folderFor(const std::string& folder) {
  if (!folder.empty()) return folder;
  const char* fromEnvironment = std::getenv("TMPDIR");
  return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
}

// A new file in `folder` that no name reaches, or -1 with errno set.
int openUnlinked(const std::string& folder) {
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  // Older kernels and some file systems refuse O_TMPFILE; name one and unlink it.
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
#endif
  // mkostemp replaces the six X's in place, so the unlink below removes the name really created;
  // the open descriptor keeps the file alive.
  std::string pattern = folder + "/wadtools-entry-XXXXXX";
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::unlink(pattern.c_str());
  return fd;
}

}  // namespace

std::unique_ptr<TemporaryFile> TemporaryFile::create(const std::string& folder, std::string& problem) {
  int fd = openUnlinked(folderFor(folder));
  if (fd < 0) {
    problem = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<TemporaryFile>(new TemporaryFile(fd));
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> TemporaryFile::append(std::span<const uint8_t> bytes) {
  size_t done = 0;
  // A write may take only part: of 10 bytes it may take 4, and the next turn offers the 6 from
  // offset 4. An interrupted call is repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::string(std::strerror(errno));
    done += static_cast<size_t>(n);
  }
  size_ += done;
  return std::nullopt;
}

std::unique_ptr<ByteSource> TemporaryFile::toSource(std::unique_ptr<TemporaryFile> file) {
  FileDescriptor fd(file->fd_);
  // The descriptor now belongs to `fd`; without the -1, the destructor would close it a second
  // time.
  file->fd_ = -1;
  return makeFileSource(std::move(fd), file->size_, "a temporary file");
}

}  // namespace platform
