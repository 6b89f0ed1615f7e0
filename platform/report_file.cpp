#include "platform/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/text_file_checks.h"

namespace platform {

ReportFile::~ReportFile() {
  // Every section is whole by now; nothing is left to report.
  if (fd_ >= 0) ::close(fd_);
}

void ReportFile::beginSection(const std::string& path) {
  if (fd_ < 0 || path != path_) openFile(path);
  sectionBytes_ = 0;
}

// The checks of the text-file question again: the file may have changed
// since it was answered.
void ReportFile::openFile(const std::string& path) {
  release();
  path_ = path;
  if (TextFileRefusal refusal = textFileRefusal(path); refusal != TextFileRefusal::none) {
    throw fileError("open", path, refusalReason(refusal));
  }
  std::optional<std::string> target = pathForNewFile(path);
  if (!target) throw fileError("open", path, ENOENT);
  // Append mode: every byte goes to the real end, so the file only grows,
  // whatever its size. Non-blocking, so no FIFO swapped in can hang the open.
  int fd = ::open(target->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    int error = errno;
    if (error == ENXIO || error == EISDIR) throw fileError("open", path, refusalReason(TextFileRefusal::notAPlainFile));
    throw fileError("open", path, error);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
    ::close(fd);
    throw fileError("open", path, refusalReason(TextFileRefusal::notAPlainFile));
  }
  // A device is written like a terminal: every write waits until it is taken.
  if (S_ISCHR(info.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  regular_ = S_ISREG(info.st_mode);
}

void ReportFile::append(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWrite(errno);
    // Nothing taken and no reason given: the device is full.
    if (n == 0) failWrite(ENOSPC);
    done += static_cast<size_t>(n);
    sectionBytes_ += static_cast<uint64_t>(n);
  }
}

void ReportFile::failWrite(int error) {
  // Only whole sections stay: the file goes back to its length before this one.
  struct stat info {};
  if (regular_ && ::fstat(fd_, &info) == 0) {
    uint64_t length = static_cast<uint64_t>(info.st_size);
    if (length >= sectionBytes_) {
      int ignored = ::ftruncate(fd_, static_cast<off_t>(length - sectionBytes_));
      (void)ignored;
    }
  }
  sectionBytes_ = 0;
  throw fileError("write", path_, error);
}

void ReportFile::endSection() { sectionBytes_ = 0; }

void ReportFile::release() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw fileError("write", path_, errno);
}

}  // namespace platform
