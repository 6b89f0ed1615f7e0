#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text that DOS writes for DIR /W redirected to a file, for the sample
// and benchmark listings.
namespace wadbuilder {

// One entry of a listing; a directory is shown in brackets and has no size.
struct ListedFile {
  std::string name;
  uint64_t size = 0;
  bool directory = false;
};

// Volume lines, the " Directory of" line, the names five to a line in
// 16-column cells, then the file(s) and bytes free lines; CR LF throughout.
std::string dirWideListing(std::string_view volumeLabel, std::string_view directory,
                           const std::vector<ListedFile>& files, uint64_t bytesFree);

// A number with a comma between groups of three digits, as DOS shows sizes.
std::string groupedNumber(uint64_t value);

}  // namespace wadbuilder
