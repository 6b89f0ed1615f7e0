/*
 * Opens a shared library with dlopen and looks up its symbols, turning either failure into a
 * MissingLibrary that names the purpose, the file, the Debian package and the loader's own reason.
 */
#include "libraries/shared_library.h"

#include <dlfcn.h>

namespace libraries {

namespace {

std::string lastError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown error";
}

}  // namespace

SharedLibrary::SharedLibrary(const LibraryName& name) : name_(name) {
  handle_ = dlopen(name.file, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    throw MissingLibrary(std::string(name.purpose) + " needs " + name.file + " (Debian package " + name.package +
                         "), which cannot be loaded: " + lastError());
  }
}

void* SharedLibrary::address(const char* symbol) const {
  // Clears any older error, so the text lastError() reads below belongs to this dlsym.
  dlerror();
  void* found = dlsym(handle_, symbol);
  if (found == nullptr) {
    throw MissingLibrary(std::string(name_.purpose) + " needs " + symbol + " of " + name_.file + " (Debian package " +
                         name_.package + "), which it lacks: " + lastError());
  }
  return found;
}

}  // namespace libraries
