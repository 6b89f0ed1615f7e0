#pragma once

#include <string>
#include <vector>

#include "census/examination_options.h"
#include "compare/revision.h"
#include "compare/revision_diff.h"
#include "pictures/wad_pictures.h"

namespace changes {

// The pictures of a comparison in one folder, written as the pictures of a
// census are: each whole or not at all, the folder held by this run alone,
// long names cut with a hash; and index.html of the changed maps.
class ChangeAlbum {
 public:
  using Warning = pictures::PictureBook::Warning;
  using BusyFolder = pictures::PictureBook::BusyFolder;

  // The folder is made when it does not exist; one that cannot be made or
  // is in use throws platform::FatalError. `oldName`, `newName`: OLD and
  // NEW as given, for the index.
  ChangeAlbum(std::string directory, pictures::PictureFormat format, census::ExaminationOptions options,
              std::string oldName, std::string newName, Warning warn = {}, BusyFolder busy = {});

  // An index of no maps: a folder that cannot be written is found before
  // anything is examined. Throws platform::FatalError.
  void writeEmptyIndex() const;

  // One picture for each chosen skill group of every section changed or
  // added (NEW's sections must hold their geometry), then the index of the
  // changed maps with the text output's lines. A picture that cannot be
  // written is told to the warning and left out; a full disk throws
  // platform::FatalError. Returns the pictures written.
  size_t write(const compare::Revision& before, const compare::Revision& after,
               const std::vector<compare::Change>& changes);

 private:
  pictures::PictureBook book_;
  pictures::PictureFormat format_;
  census::ExaminationOptions options_;
  std::string oldName_;
  std::string newName_;
};

}  // namespace changes
