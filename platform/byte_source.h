#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/file_descriptor.h"

namespace platform {

// Bytes read by position. The real one is a file; tests hand in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t length() const = 0;
  // Copies up to out.size() bytes from `offset`, fewer at the end; returns the count.
  virtual size_t readAt(uint64_t offset, std::span<uint8_t> out) = 0;
  // Hints for a file's reading from disk; a source in memory needs none.
  // Reads will jump about: fetch what is read or named below, nothing around it.
  virtual void readsScattered() {}
  // These bytes will be read soon: start fetching them now.
  virtual void willRead(uint64_t /*offset*/, uint64_t /*length*/) {}
  // Whether a read has had to wait for the disk. Until one has, the file is
  // in the page cache and hints would only cost time.
  virtual bool waitedForDisk() const { return false; }
};

// Which file an open input is, to tell whether two names stand for one file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// An input file (a WAD or a listing) opened for reading, or why not.
struct InputOpening {
  std::unique_ptr<ByteSource> source;  // set when the file was opened
  FileIdentity identity;               // of the opened file
  // Set when the file exists but cannot be read: "NOT A PLAIN FILE" for a
  // folder, FIFO, socket or device, else the system's reason in upper case.
  std::string cannotRead;
};

std::unique_ptr<ByteSource> makeMemorySource(std::string bytes);
// An open plain file of `length` bytes, read by position; `name` is for messages.
std::unique_ptr<ByteSource> makeFileSource(FileDescriptor fd, uint64_t length, std::string name);
// The file a name stands for (see dos_path.h), read only. Anything but a
// plain file is never opened, so nothing can block or be disturbed. Neither
// source nor reason when no such file exists.
InputOpening openInputFile(const std::string& name);
// The same, with a file that cannot be read thrown as FatalError.
std::unique_ptr<ByteSource> openFileSource(const std::string& name);
// The identity of the existing file a name stands for, if there is one.
std::optional<FileIdentity> identityOf(const std::string& name);

}  // namespace platform
