#pragma once

// zlib's functions for the PNG encoder, under their own names in namespace
// pictures: libz.so.1 is mapped only when the first PNG is written.
// Included in place of the library's header, outside any namespace.

#include <zlib.h>

#include "libraries/lazy_function.h"

namespace libraries {

inline const SharedLibrary& zlibLibrary() {
  static const SharedLibrary library(LibraryName{"libz.so.1", "zlib1g", "writing PNG pictures"});
  return library;
}

}  // namespace libraries

namespace pictures {

#define WADTOOLS_LAZY(name) \
  inline constinit const libraries::LazyFunction<decltype(::name)> name{libraries::zlibLibrary, #name};
WADTOOLS_LAZY(crc32)
WADTOOLS_LAZY(deflate)
WADTOOLS_LAZY(deflateEnd)
WADTOOLS_LAZY(deflateInit_)
#undef WADTOOLS_LAZY

}  // namespace pictures
