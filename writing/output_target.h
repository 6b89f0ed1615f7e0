#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace writing {

// Which file or folder an open descriptor is.
struct FileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileId&) const = default;
};

FileId fileIdOf(const struct stat& info);
// The file or folder a path names now (following links), if it exists.
std::optional<FileId> fileIdOf(const std::string& path);

// What a written file may never be. Everything is judged on the opened
// descriptor, so no name swapped in between a check and the open can pass.
struct OutputRules {
  std::vector<FileId> inputs;   // files the run reads
  std::vector<FileId> folders;  // folders whose files the run writes itself
  // The reason an existing file's first bytes forbid writing to it (a WAD,
  // an archive), or nothing. Handed at most 12 bytes and the file's length.
  std::function<std::optional<std::string>(std::span<const uint8_t> head, uint64_t length)> contentRefusal;
};

// A file opened for appending, or why not: the system's errno, or a reason
// of the rules' own.
struct OpenedOutput {
  int fd = -1;  // the caller's to close
  int error = 0;
  std::string refusal;
  bool device = false;  // a character device, never cut back
};

inline constexpr const char* kNotAPlainFile = "not a plain file";
inline constexpr const char* kAnInput = "an input of this run, never written to";
inline constexpr const char* kInsideFolder = "inside the pictures folder of this run, never written to";
inline constexpr const char* kDanglingLink = "a link to no file, never followed";

// Opens `path` for appending: an existing file (through links, as the user
// named it) or, with `create`, a new one made without following a link in
// the last component. Judged by fstat and the first bytes of what was opened.
// Without `create`, a missing file is neither an error nor opened (fd -1,
// no error), but its folder is judged.
OpenedOutput openOutput(const std::string& path, const OutputRules& rules, bool create);

}  // namespace writing
