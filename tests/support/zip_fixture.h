#pragma once

#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

// ZIP archives built with libzip for the tests, entry by entry.
namespace testing_support {

struct ArchiveEntry {
  std::string name;
  std::string bytes;
  bool stored = false;  // kept uncompressed instead of deflated
};

// Writes the entries, in order, as a ZIP archive at `path`.
inline void writeZip(const std::string& path, const std::vector<ArchiveEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("zip_open failed");
  for (const ArchiveEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, 0);
    if (source == nullptr || index < 0) throw std::runtime_error("zip_file_add failed");
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             0);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// The same archive's bytes, built in `folder` and removed from it.
inline std::string zipBytes(const TempDir& folder, const std::vector<ArchiveEntry>& entries) {
  std::string path = folder.file("built.zip");
  writeZip(path, entries);
  std::string bytes = readFile(path);
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace testing_support
