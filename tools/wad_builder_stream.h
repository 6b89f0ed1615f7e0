#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// Writes a WAD lump by lump straight to its file, so a WAD of hundreds of
// megabytes never has to be held in memory: only the directory is kept.
namespace wadbuilder {

class WadStreamWriter {
 public:
  // Creates (or truncates) the file; throws std::runtime_error when it cannot.
  explicit WadStreamWriter(const std::string& path);

  // Appends a lump's bytes and remembers its directory entry.
  void add(std::string_view name, std::string_view bytes);
  // Writes the directory and the header's counts; the WAD is complete only after this.
  void finish();

 private:
  struct Entry {
    uint32_t offset;
    uint32_t size;
    std::string name;
  };

  std::string path_;
  std::ofstream file_;
  std::vector<Entry> entries_;
  uint64_t position_ = 12;
  bool finished_ = false;
};

}  // namespace wadbuilder
