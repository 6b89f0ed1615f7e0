/*
 * Judges whether the text file a user names may be written to. textFileRefusal looks at the name
 * first and then at what it reaches on disk, and its answer becomes wording through refusalMessage
 * or refusalReason. contentRefusal judges bytes the caller has already read. Both ways recognise a
 * WAD through isWadHeader.
 */
#include "platform/text_file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "platform/dos_path.h"

namespace platform {

namespace {

constexpr uint32_t kLargestValue = 0x7FFFFFFF;

// Widens each byte before shifting, so a top byte of 128 or more does not overflow a signed int.
// The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Takes the byte unsigned: as a signed char, 0xE9 would be -23, below 32, and accented names would
// be refused.
bool isNameByteRefused(unsigned char c) { return c < 32 || c == 127; }

// The regular file at `path` begins with a WAD's header. A file that cannot
// be read is not known to be a WAD; opening it for writing tells the rest.
bool holdsWad(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO with no writer would hang; the fstat below judges what was
  // really opened.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  uint8_t header[12] = {};
  bool wad = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::pread(fd, header, sizeof header, 0) == 12 &&
             isWadHeader(header, static_cast<uint64_t>(info.st_size));
  ::close(fd);
  return wad;
}

}  // namespace

TextFileRefusal textFileNameRefusal(const std::string& name) {
  for (char c : name) {
    if (isNameByteRefused(static_cast<unsigned char>(c))) return TextFileRefusal::notAName;
  }
  if (!name.empty() && (name.back() == '\\' || name.back() == '/')) return TextFileRefusal::notAName;
  return TextFileRefusal::none;
}

std::optional<std::string> contentRefusal(std::span<const uint8_t> head, uint64_t fileLength) {
  if (head.size() >= 12 && isWadHeader(head.first<12>(), fileLength)) return refusalReason(TextFileRefusal::wadFile);
  // The two endings are ZIP's local file header and the end record that an empty archive starts
  // with.
  const bool zip = head.size() >= 4 && head[0] == 'P' && head[1] == 'K' &&
                   ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
  if (zip) return std::string("a ZIP archive, never written to");
  return std::nullopt;
}

TextFileRefusal textFileRefusal(const std::string& name) {
  if (TextFileRefusal refusal = textFileNameRefusal(name); refusal != TextFileRefusal::none) return refusal;
  std::optional<std::string> found = findExistingPath(name);
  struct stat info {};
  // A name that reaches nothing is not refused. stat follows links, so a link to a folder is
  // judged as a folder.
  if (!found || ::stat(found->c_str(), &info) != 0) return TextFileRefusal::none;
  // A character device such as /dev/null is written like a file.
  if (S_ISCHR(info.st_mode)) return TextFileRefusal::none;
  if (!S_ISREG(info.st_mode)) return TextFileRefusal::notAPlainFile;
  return holdsWad(*found) ? TextFileRefusal::wadFile : TextFileRefusal::none;
}

std::string refusalMessage(TextFileRefusal refusal) {
  switch (refusal) {
    case TextFileRefusal::notAName:
      return "OOPS! A FILE NAME THEN ENTER.";
    case TextFileRefusal::notAPlainFile:
      return "OOPS! TEXT FILE. NOT A PLAIN FILE!!! TRY AGAIN";
    case TextFileRefusal::wadFile:
      return "OOPS! TEXT FILE. NOT WAD FILE!!! TRY AGAIN";
    case TextFileRefusal::none:
      break;
  }
  return {};
}

std::string refusalReason(TextFileRefusal refusal) {
  switch (refusal) {
    case TextFileRefusal::notAName:
      return "not a usable file name";
    case TextFileRefusal::notAPlainFile:
      return "not a plain file";
    case TextFileRefusal::wadFile:
      return "a WAD file, never written to";
    case TextFileRefusal::none:
      break;
  }
  return {};
}

bool isWadHeader(std::span<const uint8_t, 12> header, uint64_t fileLength) {
  if (std::memcmp(header.data(), "IWAD", 4) != 0 && std::memcmp(header.data(), "PWAD", 4) != 0) return false;
  uint32_t lumpCount = le32(header.data() + 4);
  uint32_t directoryOffset = le32(header.data() + 8);
  if (lumpCount > kLargestValue || directoryOffset > kLargestValue) return false;
  // Each directory entry takes 16 bytes: 2 lumps at offset 12 need a file of at least 44. The sum
  // is made in 64 bits because 16 times a large count would wrap in 32.
  return uint64_t{directoryOffset} + 16 * uint64_t{lumpCount} <= fileLength;
}

}  // namespace platform
