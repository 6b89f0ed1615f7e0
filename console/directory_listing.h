#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "console/dialogue.h"
#include "wad/wad_choice.h"

namespace console {

// The WAD names of a saved DIR /W listing, one at a time. The listing is read
// in bulk through a window, whatever its size.
class DirectoryListingSource {
 public:
  // The listing prompt; returns once a listing of length > 0 is open. A
  // listing that cannot be read, or that is the text file being written, is
  // answered like an empty one.
  void open(Dialogue& dialogue, const std::string& textFile = {});
  // Opens the listing a name stands for; false when the prompt would refuse
  // it: no such file, an empty one, one that cannot be read or the text file.
  bool openNamed(const std::string& name, const std::string& textFile = {});
  // Scans an already open listing; `listingFolder` is where its WADs are
  // looked for by their bare names.
  void start(std::unique_ptr<platform::ByteSource> listing, std::string listingFolder);
  // The next WAD of the listing, or nothing when it is exhausted. The scan
  // splits the bytes into words at blanks, tabs, CR and LF. A word whose
  // first nine letters are "DIRECTORY" in any case opens the directory line:
  // the text after its second blank, up to the CR, is the folder ("\" added)
  // put before every later name. Any word ending in upper-case ".WAD" is a
  // name, and the byte after it is consumed. Inside the directory line only
  // blanks split words, and the line ends only at a CR after exactly two
  // blanks, so a folder holding a blank is never taken.
  std::optional<wad::WadChoice> next();
  void close();

 private:
  // How many leading bytes of a word are kept.
  static constexpr size_t kWordKeep = 4096;

  bool nextByte(uint8_t& byte);
  wad::WadChoice found();
  void appendToWord(uint8_t byte);
  void clearWord();

  std::unique_ptr<platform::ByteSource> listing_;
  std::string folder_;
  std::vector<uint8_t> window_;
  uint64_t windowStart_ = 0;
  size_t windowLength_ = 0;
  uint64_t position_ = 0;
  std::string word_;
  bool wordCut_ = false;
  std::string directoryText_;
  bool directoryCut_ = false;
  bool inDirectoryLine_ = false;
  int blankCount_ = 0;
};

}  // namespace console
