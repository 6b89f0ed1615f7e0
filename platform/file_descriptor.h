#pragma once

namespace platform {

// An open file descriptor, closed when its owner goes. It moves but does not
// copy, so no descriptor is closed twice or left open on an early return.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  // Takes `fd` over; -1 holds nothing.
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(); }

  int get() const { return fd_; }
  bool isOpen() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int release();
  // Closes the descriptor held, if any (a failing close is not reported),
  // and takes `fd` over.
  void reset(int fd = -1);
  // Closes the descriptor now: 0, or the errno of a close that failed. An
  // interrupted close counts as done, since the descriptor is gone either way.
  int close();

 private:
  int fd_ = -1;
};

}  // namespace platform
