#pragma once

#include <stdexcept>
#include <string>

namespace libraries {

// A library that could not be loaded: what needs it, its file and the
// Debian package that brings it.
class MissingLibrary : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a shared library is for and where it comes from.
struct LibraryName {
  const char* file;     // the soname, as dlopen takes it: "libcairo.so.2"
  const char* package;  // "libcairo2"
  const char* purpose;  // "drawing pictures"
};

// A shared library opened when first asked for, so a run that needs none of
// it never maps it and its dependencies. Kept open for the process.
class SharedLibrary {
 public:
  // Opens the library; throws MissingLibrary when it cannot be loaded.
  explicit SharedLibrary(const LibraryName& name);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of `symbol`; throws MissingLibrary when the library lacks it
  // (a version older than the one built against).
  void* address(const char* symbol) const;

 private:
  LibraryName name_;
  void* handle_ = nullptr;
};

}  // namespace libraries
