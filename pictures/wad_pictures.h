#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "census/examination_options.h"
#include "pictures/cairo_canvas.h"
#include "pictures/map_collector.h"
#include "pictures/picture_index.h"
#include "pictures/picture_names.h"
#include "writing/output_target.h"

namespace pictures {

// How the pictures of one WAD went.
struct WadPictures {
  enum class Outcome { walked, missing, damaged };
  Outcome outcome = Outcome::walked;
  std::string problem;  // why a missing or damaged WAD was not walked
  size_t pictures = 0;
};

// A picture drawn and not yet written: its bytes and its index entry, whose
// file name is given when it is written.
struct DrawnPicture {
  IndexEntry entry;
  std::string bytes;
  std::string failure;  // why it could not be drawn; then no bytes
};

// The pictures of one map, one per chosen skill group, their index entries
// filled but not their bytes: nothing is drawn.
std::vector<DrawnPicture> describeMapPictures(const CollectedMap& map, const census::ExaminationOptions& options);
// Draws the bytes of a picture described by describeMapPictures, or says
// in `failure` why it cannot be drawn.
void drawPicture(DrawnPicture& picture, const CollectedMap& map, PictureFormat format,
                 const census::ExaminationOptions& options);

// The pictures of one or more WADs in one folder: one per map and chosen
// skill group, named apart, and index.html showing them all.
class PictureBook {
 public:
  // A warning about one picture that could not be drawn: the others go on.
  using Warning = std::function<void(const std::string& line)>;
  // Asked what to do with a folder in use by another run: true to wait for
  // it (after saying so), false to refuse it.
  using BusyFolder = std::function<bool(const std::string& directory)>;

  // The folder is made when it does not exist, and held by this run alone;
  // one that cannot be made or is in use throws platform::FatalError.
  PictureBook(std::string directory, PictureFormat format, census::ExaminationOptions options, Warning warn = {},
              BusyFolder busy = {});
  PictureBook(const PictureBook&) = delete;
  PictureBook& operator=(const PictureBook&) = delete;
  ~PictureBook();

  // The folder as opened, which no other output of the run may be written in.
  writing::FileId folderId() const { return folderId_; }

  // The walk's slots that draw the maps of the WADs walked with them, each
  // under its display name, for a walk of this book's own or chained with
  // the census's. A picture that cannot be written throws
  // platform::FatalError; the pictures written before it stay.
  wad::LumpHandlers handlers() { return collector_.handlers(); }
  // The end of a WAD's walk: its last map is drawn. Returns how many
  // pictures the WAD gave.
  size_t finishWad();

  // Opens the WAD, walks it alone and writes its pictures; `displayName`
  // names it in the pictures and their file names.
  WadPictures addWad(const std::string& path, const std::string& displayName);
  // Names and writes a picture drawn apart, as the next of the book's own.
  void writePicture(DrawnPicture picture);
  // The balance of a WAD's sections, beside the pictures of their maps, and
  // the totals of the hubs of a FILE, beside the pictures of the hubs' maps.
  void addBalance(const std::string& wadName, std::span<const balance::SectionBalance> sections);
  void addHubs(std::span<const balance::BalanceTotal> hubs);
  // index.html of every picture so far, replacing an older one whole. Each
  // picture and the index are written beside their names and renamed when
  // whole, so the index lists exactly the pictures present and whole.
  void writeIndex() const;
  // Another file of the folder (a page, the census's lines), written as the
  // index is: whole, replacing an older one.
  void writePage(const std::string& fileName, const std::string& bytes) const;

  // The name of a WAD's page in this folder, apart from every picture's.
  std::string pageNameFor(const std::string& wadName) { return names_.pageNameFor(wadName); }

  std::span<const IndexEntry> entries() const { return entries_; }

 private:
  void addMap(const CollectedMap& map);

  std::string directory_;
  int folder_ = -1;  // open and locked for the run
  writing::FileId folderId_;
  Warning warn_;
  PictureFormat format_;
  census::ExaminationOptions options_;
  PictureNames names_;
  std::vector<IndexEntry> entries_;
  MapCollector collector_;
  // Where the WAD being walked began in `entries_`.
  size_t wadStart_ = 0;
};

}  // namespace pictures
