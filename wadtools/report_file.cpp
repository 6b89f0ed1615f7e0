#include "wadtools/report_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "wadtools/dos_path.h"
#include "wadtools/errors.h"

namespace wadtools {

ReportFile::~ReportFile() {
  // A section cut short by an error is left as far as it was written.
  if (fd_ >= 0) ::close(fd_);
}

void ReportFile::beginSection(const std::string& path) {
  release();
  if (path != path_ || resolved_.empty()) {
    std::optional<std::string> target = pathForNewFile(path);
    if (!target) throw fileError("open", path, ENOENT);
    path_ = path;
    resolved_ = *target;
  }
  // Append mode: every byte goes to the real end, so the file only grows,
  // whatever its size.
  fd_ = ::open(resolved_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    int error = errno;
    resolved_.clear();
    throw fileError("open", path, error);
  }
}

void ReportFile::append(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw fileError("write", path_, errno);
    done += static_cast<size_t>(n);
  }
}

void ReportFile::endSection() { release(); }

void ReportFile::release() {
  if (fd_ < 0) return;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw fileError("write", path_, errno);
}

}  // namespace wadtools
