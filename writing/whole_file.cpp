#include "writing/whole_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "writing/bounded_write.h"
#include "writing/signal_hold.h"

namespace writing {

namespace {

std::string temporaryName() {
  static std::mt19937_64 random{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = ".part-";
  for (int i = 0; i < 10; ++i) name += kDigits[random() % 36];
  return name;
}

}  // namespace

int replaceWholeFile(int folder, const std::string& name, std::string_view bytes) {
  // Held until the name is the whole new file, so no signal leaves a part behind.
  SignalHold hold;
  std::string part;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    part = temporaryName();
    fd = ::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  WriteResult written = writeAll(fd, bytes, -1);
  int error = written.error;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error == 0) {
    // The name changes at once from the old file to the new one.
    if (::renameat(folder, part.c_str(), folder, name.c_str()) == 0) return 0;
    error = errno;
  }
  ::unlinkat(folder, part.c_str(), 0);
  return error;
}

}  // namespace writing
