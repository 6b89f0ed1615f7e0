#include "platform/report_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/errors.h"
#include "platform/text_file_checks.h"
#include "writing/bounded_write.h"

namespace platform {

namespace {

// A device that may always block the writer: a terminal (a pseudo-terminal's
// master side, which no one may read, is none), /dev/null, or standard output
// named by another name.
bool waitsForEver(int fd, const struct stat& info) {
  unsigned int ptyNumber = 0;
  if (::isatty(fd) == 1 && ::ioctl(fd, TIOCGPTN, &ptyNumber) != 0) return true;
  if (major(info.st_rdev) == 1 && minor(info.st_rdev) == 3) return true;
  struct stat out {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == info.st_dev && out.st_ino == info.st_ino;
}

}  // namespace

ReportFile::ReportFile() { rules_.contentRefusal = contentRefusal; }

ReportFile::~ReportFile() {
  // Every section is whole by now; nothing is left to report.
  if (fd_ >= 0) ::close(fd_);
}

void ReportFile::setRules(writing::OutputRules rules) {
  rules_ = std::move(rules);
  if (!rules_.contentRefusal) rules_.contentRefusal = contentRefusal;
}

void ReportFile::check(const std::string& path) {
  if (fd_ < 0 || path != path_) openFile(path, false);
}

void ReportFile::beginSection(const std::string& path) {
  if (fd_ < 0 || path != path_) openFile(path, true);
  lock();
  hold_.emplace();
  sectionBytes_ = 0;
}

void ReportFile::openFile(const std::string& path, bool create) {
  release();
  path_ = path;
  if (TextFileRefusal refusal = textFileNameRefusal(path); refusal != TextFileRefusal::none) {
    throw fileError("open", path, refusalReason(refusal));
  }
  std::optional<std::string> target = pathForNewFile(path);
  if (!target) throw fileError("open", path, ENOENT);
  // Append mode: every byte goes to the real end, so the file only grows,
  // whatever its size. Non-blocking, so no FIFO swapped in can hang the open.
  writing::OpenedOutput opened = writing::openOutput(*target, rules_, create);
  if (!opened.refusal.empty()) throw fileError("open", path, opened.refusal);
  if (opened.error != 0) throw fileError("open", path, opened.error);
  if (opened.fd < 0) return;  // not there yet: made at the first section
  struct stat info {};
  ::fstat(opened.fd, &info);
  waitMilliseconds_ = -1;
  if (opened.device) {
    if (waitsForEver(opened.fd, info)) {
      ::fcntl(opened.fd, F_SETFL, ::fcntl(opened.fd, F_GETFL) & ~O_NONBLOCK);
    } else {
      waitMilliseconds_ = writing::kDeviceWaitMilliseconds;
    }
  }
  fd_ = opened.fd;
  regular_ = !opened.device;
}

void ReportFile::lock() {
  if (locked_ || !locking_ || !regular_) return;
  // Waits while another run appends; a signal still ends the wait.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) return;  // a file system without locks: written unlocked
  }
  locked_ = true;
}

void ReportFile::unlock() {
  if (!locked_) return;
  ::flock(fd_, LOCK_UN);
  locked_ = false;
}

void ReportFile::append(std::string_view bytes) {
  writing::WriteResult result = writing::writeAll(fd_, bytes, waitMilliseconds_);
  sectionBytes_ += result.written;
  if (result.error != 0) failWrite(result.error);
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
  unlock();
  hold_.reset();
  if (error == ETIMEDOUT) throw fileError("write", path_, "DEVICE DOES NOT TAKE THE DATA");
  throw fileError("write", path_, error);
}

void ReportFile::endSection() {
  sectionBytes_ = 0;
  if (!lockAcross_) unlock();
  // A signal held meanwhile takes effect here, after the whole section.
  hold_.reset();
}

void ReportFile::appendSections(const std::string& path, std::string_view bytes, std::span<const size_t> ends) {
  if (fd_ < 0 || path != path_) openFile(path, true);
  // A device takes what it takes: section by section, as ever.
  if (!regular_) {
    ReportTarget::appendSections(path, bytes, ends);
    return;
  }
  lock();
  hold_.emplace();
  writing::WriteResult result = writing::writeAll(fd_, bytes, waitMilliseconds_);
  if (result.error != 0) {
    // What stays is what writing them one by one leaves: the sections
    // before the one the failure cut.
    size_t whole = 0;
    for (size_t end : ends) {
      if (end > result.written) break;
      whole = end;
    }
    sectionBytes_ = result.written - whole;
    failWrite(result.error);
  }
  sectionBytes_ = 0;
  if (!lockAcross_) unlock();
  hold_.reset();
}

void ReportFile::endGroup() { unlock(); }

void ReportFile::release() {
  hold_.reset();
  if (fd_ < 0) return;
  unlock();
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw fileError("write", path_, errno);
}

}  // namespace platform
