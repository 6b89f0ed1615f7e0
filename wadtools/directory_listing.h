#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wadtools/dialogue.h"

namespace wadtools {

// The WAD names of a saved DIR /W listing, one at a time.
class DirectoryListingSource {
 public:
  // The listing prompt; returns once a listing of length > 0 is open.
  void open(Dialogue& dialogue);
  // The next WAD of the listing, or nothing when it is exhausted.
  std::optional<WadChoice> next();
  void close();

  // Scans listing bytes already in memory (tests, and open).
  void startScan(std::string bytes, std::string listingFolder);

 private:
  std::string bytes_;
  std::string folder_;
  size_t position_ = 0;
  std::string word_;
  std::string directoryText_;
  bool inDirectoryLine_ = false;
  int blankCount_ = 0;
};

}  // namespace wadtools
