#pragma once

// libedit's functions for the line editor, under their own names in namespace
// console: libedit.so.2 (with libtinfo and libbsd) is mapped only when the
// dialogue runs at a terminal.
// Included in place of the library's header, outside any namespace.

#include <histedit.h>

#include "libraries/lazy_function.h"

namespace libraries {

inline const SharedLibrary& editLibrary() {
  static const SharedLibrary library(LibraryName{"libedit.so.2", "libedit2", "line editing at a terminal"});
  return library;
}

}  // namespace libraries

namespace console {

#define WADTOOLS_LAZY(name) \
  inline constinit const libraries::LazyFunction<decltype(::name)> name{libraries::editLibrary, #name};
WADTOOLS_LAZY(el_cursor)
WADTOOLS_LAZY(el_deletestr)
WADTOOLS_LAZY(el_end)
WADTOOLS_LAZY(el_get)
WADTOOLS_LAZY(el_gets)
WADTOOLS_LAZY(el_init)
WADTOOLS_LAZY(el_insertstr)
WADTOOLS_LAZY(el_line)
WADTOOLS_LAZY(el_set)
WADTOOLS_LAZY(el_wset)
WADTOOLS_LAZY(history)
WADTOOLS_LAZY(history_end)
WADTOOLS_LAZY(history_init)
#undef WADTOOLS_LAZY

}  // namespace console
