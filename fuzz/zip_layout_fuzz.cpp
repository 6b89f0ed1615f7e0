// Random archives through the check of their directories: overlapping and
// lying central directories, ZIP64 records, counts past the file. Every read
// asked for lies in the file, and the memory taken stays within its size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz/fuzz_console.h"
#include "ziplayout/zip_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ziplayout::ReadAt read = [data, size](uint64_t offset, std::span<uint8_t> out) -> size_t {
    if (offset > size) fuzzing::fail("a read past the end of the archive");
    size_t n = static_cast<size_t>(std::min<uint64_t>(out.size(), size - offset));
    std::memcpy(out.data(), data + offset, n);
    return n;
  };
  ziplayout::ZipLayout layout = ziplayout::zipLayout(read, size);
  if (layout.read && layout.pastEnd.size() > size / 46) fuzzing::fail("more entries than the directory can hold");
  return 0;
}
