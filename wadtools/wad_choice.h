#pragma once

#include <string>

namespace wadtools {

// A WAD to examine: the path to open (as typed or composed), the name shown
// for it, and for a listed WAD the folder of the listing, where its bare name
// is looked for when the path finds nothing.
struct WadChoice {
  std::string path;
  std::string displayName;
  std::string listingFolder;
  bool listed = false;
  // The listing's name was longer than the scanner keeps: it counts as missing.
  bool nameCut = false;
};

}  // namespace wadtools
