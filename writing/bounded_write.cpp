/*
 * Pushes a byte view through write(2) in a loop, polling when a non-blocking descriptor has no
 * room, and reports how far it got with the errno that stopped it.
 */
#include "writing/bounded_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace writing {

WriteResult writeAll(int fd, std::string_view bytes, int waitMilliseconds) {
  WriteResult result;
  while (result.written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + result.written, bytes.size() - result.written);
    if (n > 0) {
      result.written += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wanted{fd, POLLOUT, 0};
      int ready = ::poll(&wanted, 1, waitMilliseconds);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        result.error = ETIMEDOUT;
        return result;
      }
      if (ready < 0) {
        result.error = errno;
        return result;
      }
      // Any positive poll result, POLLERR and POLLHUP included, goes back to write, whose errno
      // then says what is wrong.
      continue;
    }
    // Nothing taken and no reason given: the device is full.
    result.error = n < 0 ? errno : ENOSPC;
    return result;
  }
  return result;
}

}  // namespace writing
