/*
 * Appends blank-padded text to a file through a memory buffer. open() starts a section and takes
 * the position from the file's size, the write methods all pass through writeField(), and close()
 * flushes the rest. The destructor closes the descriptor without flushing, so bytes still buffered
 * at that point are dropped.
 */
#include "wadtools/report_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "wadtools/dos_path.h"
#include "wadtools/errors.h"

namespace wadtools {

namespace {

constexpr size_t kFlushBytes = 64 * 1024;

}  // namespace

ReportWriter::~ReportWriter() {
  // A section cut short by an error is left as far as it was written.
  if (fd_ >= 0) ::close(fd_);
}

void ReportWriter::open(const std::string& path) {
  if (fd_ >= 0) close();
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
    // An empty resolved name makes the next open() look the path up again, even when it is the
    // same path.
    resolved_.clear();
    throw fileError("open", path, error);
  }
  struct stat info {};
  position_ = ::fstat(fd_, &info) == 0 ? static_cast<uint64_t>(info.st_size) : 0;
  buffer_.clear();
}

// A three-byte text with width 5 gets two blanks and moves the position by 5. The position counts
// buffered bytes too, so it runs ahead of the file until flush().
void ReportWriter::writeField(std::string_view text, size_t width) {
  std::string_view cut = text.substr(0, std::min(text.size(), width));
  buffer_.append(cut);
  buffer_.append(width - cut.size(), ' ');
  position_ += width;
  if (buffer_.size() >= kFlushBytes) flush();
}

void ReportWriter::writeText(std::string_view text) { writeField(text, text.size()); }

void ReportWriter::endLine() { writeField("\r\n", 2); }

void ReportWriter::endParagraph() { writeField("\r\n\r\n", 4); }

void ReportWriter::flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      buffer_.clear();
      throw fileError("write", path_, error);
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void ReportWriter::close() {
  if (fd_ < 0) return;
  flush();
  int fd = fd_;
  // Reset before the throw below, so the destructor cannot close the descriptor twice.
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) throw fileError("write", path_, errno);
}

}  // namespace wadtools
