#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The names of one folder as a DIR /W listing shows them: upper case, sorted,
// with the names a listing cannot hold left out and the reason for each.
struct ListingNames {
  struct LeftOut {
    std::string name;  // as in the folder
    std::string reason;
    bool operator==(const LeftOut&) const = default;
  };
  std::vector<std::string> shown;
  std::vector<LeftOut> leftOut;  // in name order
};

// Picks from a folder's file names those ending in ".wad" in any case.
ListingNames listingNames(const std::vector<std::string>& fileNames);

// The lines of names laid out in columns, as DIR /W does, CR LF ended.
std::string wideNameLines(const std::vector<std::string>& names);

// The block of one folder: its directory line, an empty line, its names and
// an empty line after them.
std::string folderBlock(const std::string& folderPath, const std::vector<std::string>& names);

// Writes the listing of each folder (and with `recursive` of every folder
// below it) through `write`; `report` gets one line per name left out and per
// folder that cannot be read. False when a folder could not be read.
bool writeListing(const std::vector<std::string>& folders, bool recursive,
                  const std::function<void(const std::string&)>& write,
                  const std::function<void(const std::string&)>& report);

}  // namespace platform
