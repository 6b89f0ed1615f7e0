#pragma once

#include <memory>
#include <string>

#include "platform/byte_source.h"

namespace wad {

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
  // Bytes already at hand, read instead of opening `path`: a file the
  // command line opened to look at its content, or a WAD unpacked from an
  // archive.
  std::shared_ptr<platform::ByteSource> source = nullptr;
  // The WAD came from an archive that holds a MAPINFO text, which stands for
  // a MAPINFO lump of its own.
  bool archiveMapInfo = false;
};

}  // namespace wad
