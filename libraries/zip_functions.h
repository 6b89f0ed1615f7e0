#pragma once

// libzip's functions for the archive reader, under their own names in
// namespace archive: libzip.so.4 (with libcrypto and libbz2) is mapped only
// when the first archive is met.
// Included in place of the library's header, outside any namespace.

#include <zip.h>

#include "libraries/lazy_function.h"

namespace libraries {

inline const SharedLibrary& zipLibrary() {
  static const SharedLibrary library(LibraryName{"libzip.so.4", "libzip4", "reading PK3 and ZIP archives"});
  return library;
}

}  // namespace libraries

namespace archive {

#define WADTOOLS_LAZY(name) \
  inline constinit const libraries::LazyFunction<decltype(::name)> name{libraries::zipLibrary, #name};
WADTOOLS_LAZY(zip_discard)
WADTOOLS_LAZY(zip_error_code_zip)
WADTOOLS_LAZY(zip_error_fini)
WADTOOLS_LAZY(zip_error_init)
WADTOOLS_LAZY(zip_error_init_with_code)
WADTOOLS_LAZY(zip_error_set)
WADTOOLS_LAZY(zip_error_strerror)
WADTOOLS_LAZY(zip_error_to_data)
WADTOOLS_LAZY(zip_fclose)
WADTOOLS_LAZY(zip_file_get_error)
WADTOOLS_LAZY(zip_fopen_index)
WADTOOLS_LAZY(zip_fread)
WADTOOLS_LAZY(zip_get_error)
WADTOOLS_LAZY(zip_get_num_entries)
WADTOOLS_LAZY(zip_open_from_source)
WADTOOLS_LAZY(zip_source_free)
WADTOOLS_LAZY(zip_source_function_create)
WADTOOLS_LAZY(zip_source_make_command_bitmap)
WADTOOLS_LAZY(zip_source_seek_compute_offset)
WADTOOLS_LAZY(zip_stat_index)
WADTOOLS_LAZY(zip_stat_init)
#undef WADTOOLS_LAZY

}  // namespace archive
