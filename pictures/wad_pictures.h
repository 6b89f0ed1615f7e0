#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "census/examination_options.h"
#include "pictures/cairo_canvas.h"
#include "pictures/map_collector.h"
#include "pictures/picture_index.h"
#include "pictures/picture_names.h"

namespace pictures {

// How the pictures of one WAD went.
struct WadPictures {
  enum class Outcome { walked, missing, damaged };
  Outcome outcome = Outcome::walked;
  std::string problem;  // why a missing or damaged WAD was not walked
  size_t pictures = 0;
};

// The pictures of one or more WADs in one folder: one per map and chosen
// skill group, named apart, and index.html showing them all.
class PictureBook {
 public:
  // The folder is made when it does not exist; one that cannot be made
  // throws wadtools::FatalError.
  PictureBook(std::string directory, PictureFormat format, census::ExaminationOptions options);

  // Walks the WAD and writes its pictures; `displayName` names it in the
  // pictures and their file names. A picture that cannot be written throws
  // wadtools::FatalError; the pictures written before it stay.
  WadPictures addWad(const std::string& path, const std::string& displayName);
  // index.html of every picture so far, replacing an older one whole.
  void writeIndex() const;

  std::span<const IndexEntry> entries() const { return entries_; }

 private:
  void addMap(const std::string& wadName, const CollectedMap& map);

  std::string directory_;
  PictureFormat format_;
  census::ExaminationOptions options_;
  PictureNames names_;
  std::vector<IndexEntry> entries_;
};

// The pictures of one WAD and their index, the WAD named by its upper-cased
// base name as the census names a typed WAD.
WadPictures writeWadPictures(const std::string& path, const census::ExaminationOptions& options,
                             const std::string& directory, PictureFormat format);

}  // namespace pictures
