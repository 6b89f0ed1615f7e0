#include "pictures/picture_processes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace pictures {

namespace {

// The child's answer: for each picture its size (8 bytes, little-endian)
// and bytes; or a zero byte and the reason it could not draw.
constexpr char kDrawn = 1;
constexpr char kFailed = 0;

void putSize(std::string& out, uint64_t size) {
  for (int shift = 0; shift < 64; shift += 8) out += static_cast<char>(size >> shift & 0xFF);
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string readAll(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

// In the child: draws, answers, and leaves without running anything of the
// parent's (no atexit handlers, no stream buffers flushed).
[[noreturn]] void drawInChild(int fd, std::vector<DrawnPicture>& pictures, const CollectedMap& map,
                              PictureFormat format, const census::ExaminationOptions& options) {
  std::string answer;
  try {
    answer += kDrawn;
    for (DrawnPicture& picture : pictures) {
      drawPicture(picture, map, format, options);
      putSize(answer, picture.bytes.size());
      answer += picture.bytes;
    }
  } catch (const std::exception& error) {
    answer = std::string(1, kFailed) + error.what();
  }
  _exit(writeAll(fd, answer) ? 0 : 1);
}

void readAnswer(const std::string& answer, std::vector<DrawnPicture>& pictures) {
  if (answer.empty()) throw std::runtime_error("cannot draw a picture: its drawing process ended early");
  if (answer[0] == kFailed) throw std::runtime_error(answer.substr(1));
  size_t at = 1;
  for (DrawnPicture& picture : pictures) {
    if (answer.size() - at < 8) throw std::runtime_error("cannot draw a picture: its drawing process ended early");
    uint64_t size = 0;
    for (int i = 0; i < 8; ++i) size |= uint64_t{static_cast<unsigned char>(answer[at + i])} << (8 * i);
    at += 8;
    if (answer.size() - at < size) throw std::runtime_error("cannot draw a picture: its drawing process ended early");
    picture.bytes = answer.substr(at, size);
    at += size;
  }
}

}  // namespace

void prepareDrawingApart(PictureFormat format, const census::ExaminationOptions& options) {
  // A map with nothing in it still has its title and legend: every font is loaded.
  CollectedMap empty;
  for (DrawnPicture& picture : describeMapPictures(empty, options)) drawPicture(picture, empty, format, options);
}

std::vector<DrawnPicture> drawMapPicturesApart(const CollectedMap& map, PictureFormat format,
                                               const census::ExaminationOptions& options) {
  std::vector<DrawnPicture> pictures = describeMapPictures(map, options);
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot draw a picture: no pipe: ") + std::strerror(errno));
  }
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error(std::string("cannot draw a picture: no process: ") + std::strerror(error));
  }
  if (child == 0) {
    ::close(fds[0]);
    drawInChild(fds[1], pictures, map, format, options);
  }
  ::close(fds[1]);
  const std::string answer = readAll(fds[0]);
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  readAnswer(answer, pictures);
  return pictures;
}

}  // namespace pictures
