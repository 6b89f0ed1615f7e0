#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "pictures/cairo_canvas.h"

namespace pictures {

// A part of a picture's file name: "/", "\", ":", blanks and every byte that
// is not printable ASCII become "_".
std::string fileNamePart(std::string_view text);

// The file names of one folder's pictures: "WADNAME-MAP-SKILLn.svg", a
// ".WAD" at the end of the WAD's name left out, and "-2", "-3" … before the
// extension for a name given already. Names are told apart regardless of
// case, so they stay apart on any file system.
class PictureNames {
 public:
  // A name longer than `longest` bytes (the file system's limit) is cut, and
  // ends with a short hash of the whole name, so two long names stay apart.
  explicit PictureNames(size_t longest = 255) : longest_(longest) {}
  std::string nameFor(std::string_view wadName, std::string_view mapName, int group, PictureFormat format);
  // A web page's name by the same rule: "WADNAME.html", never "index.html".
  std::string pageNameFor(std::string_view wadName);

 private:
  std::string unique(std::string stem, std::string_view extension);

  size_t longest_;
  std::set<std::string> given_;  // upper-cased
};

}  // namespace pictures
