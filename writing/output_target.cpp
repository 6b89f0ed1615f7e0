/*
 * Turns a path into a descriptor open for appending, or into an errno or a reason for refusing.
 * openOutput checks the folder, then opens the last component relative to it; judge looks at the
 * type, identity and first bytes behind the descriptor and closes it when a rule forbids it.
 * Identity is device and inode, so an input reached by a hard link or another path is still
 * recognised.
 */
#include "writing/output_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace writing {

namespace {

// O_NONBLOCK stays set on the descriptor, so a later write to a full device returns EAGAIN instead
// of blocking; O_NOCTTY keeps a terminal from becoming the controlling one.
constexpr int kAppendFlags = O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

bool contains(const std::vector<FileId>& ids, FileId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

OpenedOutput failure(int error) {
  OpenedOutput opened;
  opened.error = error;
  return opened;
}

OpenedOutput refused(std::string reason) {
  OpenedOutput opened;
  opened.refusal = std::move(reason);
  return opened;
}

// The file opened so far, judged by what it is and holds.
OpenedOutput judge(int fd, bool readable, const OutputRules& rules) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    return failure(error);
  }
  if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode)) {
    ::close(fd);
    return refused(kNotAPlainFile);
  }
  if (contains(rules.inputs, fileIdOf(info))) {
    ::close(fd);
    return refused(kAnInput);
  }
  // An empty or newly made file reads 0 bytes, so contentRefusal is not asked about it.
  if (S_ISREG(info.st_mode) && readable && rules.contentRefusal) {
    uint8_t head[12] = {};
    ssize_t n = ::pread(fd, head, sizeof head, 0);
    if (n > 0) {
      std::optional<std::string> reason =
          rules.contentRefusal(std::span<const uint8_t>(head, static_cast<size_t>(n)), static_cast<uint64_t>(info.st_size));
      if (reason) {
        ::close(fd);
        return refused(*reason);
      }
    }
  }
  // Only here does the descriptor pass to the caller; each earlier return has closed it.
  OpenedOutput opened;
  opened.fd = fd;
  opened.device = S_ISCHR(info.st_mode);
  return opened;
}

}  // namespace

FileId fileIdOf(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

std::optional<FileId> fileIdOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return fileIdOf(info);
}

OpenedOutput openOutput(const std::string& path, const OutputRules& rules, bool create) {
  // "logs/a.txt" gives "logs" and "a.txt", "a.txt" gives "." and "/a.txt" gives "/"; "logs/"
  // leaves an empty base and is refused.
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return refused(kNotAPlainFile);

  // The folder is held open, so the file judged and the file written are in
  // the one folder judged.
  int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failure(errno);
  struct stat folderInfo {};
  if (::fstat(dir, &folderInfo) != 0 || contains(rules.folders, fileIdOf(folderInfo))) {
    int error = errno;
    ::close(dir);
    return contains(rules.folders, fileIdOf(folderInfo)) ? refused(kInsideFolder) : failure(error);
  }

  OpenedOutput result;
  // A name may turn from missing to present between the two opens: judged again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    bool readable = true;
    int fd = ::openat(dir, base.c_str(), O_RDWR | kAppendFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      readable = false;
      fd = ::openat(dir, base.c_str(), O_WRONLY | kAppendFlags);
    }
    if (fd >= 0) {
      result = judge(fd, readable, rules);
      break;
    }
    if (errno == EISDIR || errno == ENXIO) {
      result = refused(kNotAPlainFile);
      break;
    }
    if (errno != ENOENT) {
      result = failure(errno);
      break;
    }
    if (!create) {
      result = OpenedOutput{};
      break;
    }
    // Made new, never through a link: a link planted here fails with EEXIST.
    fd = ::openat(dir, base.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | kAppendFlags, 0666);
    if (fd >= 0) {
      result = judge(fd, true, rules);
      break;
    }
    if (errno != EEXIST) {
      result = failure(errno);
      break;
    }
    // The plain open follows a link to nothing and reports ENOENT, while O_EXCL meets the link
    // itself and reports EEXIST. This result stands only if the last attempt ends here too.
    result = refused(kDanglingLink);
  }
  ::close(dir);
  return result;
}

}  // namespace writing
