#include "console/directory_listing.h"

#include "text/answer_parsing.h"
#include "platform/byte_source.h"
#include "console/dialogue.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "text/name_checks.h"
#include "wad/wad_choice.h"

namespace console {

namespace {

constexpr size_t kWindowBytes = 64 * 1024;

bool endsWithWad(const std::string& word) { return word.size() >= 4 && word.compare(word.size() - 4, 4, ".WAD") == 0; }

}  // namespace

void DirectoryListingSource::open(Dialogue& dialogue, const std::string& textFile) {
  for (;;) {
    dialogue.say("");
    std::string name = dialogue.askFileName("NAME OF DIR /W > *.* FILE");
    if (text::isAnswer(name, "QUIT")) throw platform::ProgramEnd{};
    if (std::optional<std::string> problem = text::fileNameProblem(name, text::FileKind::directory)) {
      dialogue.say(*problem);
      dialogue.beep(kRefusalTone);
      continue;
    }
    if (openNamed(name, textFile)) return;
    dialogue.say("WRONG FILE NAME -- TRY AGAIN");
  }
}

bool DirectoryListingSource::openNamed(const std::string& name, const std::string& textFile) {
  platform::InputOpening listing = platform::openInputFile(name);
  // Reading the text file as it grows would never end.
  bool isTextFile = listing.source && !textFile.empty() && platform::identityOf(textFile) == listing.identity;
  if (!listing.source || listing.source->length() == 0 || isTextFile) return false;
  start(std::move(listing.source), platform::folderOf(platform::findExistingPath(name).value_or(name)));
  return true;
}

void DirectoryListingSource::start(std::unique_ptr<platform::ByteSource> listing, std::string listingFolder) {
  listing_ = std::move(listing);
  folder_ = std::move(listingFolder);
  window_.assign(kWindowBytes, 0);
  windowStart_ = 0;
  windowLength_ = 0;
  position_ = 0;
  clearWord();
  directoryText_.clear();
  directoryCut_ = false;
  inDirectoryLine_ = false;
  blankCount_ = 0;
}

void DirectoryListingSource::close() {
  listing_.reset();
  window_.clear();
  window_.shrink_to_fit();
}

bool DirectoryListingSource::nextByte(uint8_t& byte) {
  if (!listing_) return false;
  if (position_ >= windowStart_ + windowLength_) {
    windowStart_ = position_;
    windowLength_ = listing_->readAt(position_, window_);
    if (windowLength_ == 0) return false;
  }
  byte = window_[static_cast<size_t>(position_ - windowStart_)];
  ++position_;
  return true;
}

wad::WadChoice DirectoryListingSource::found() {
  wad::WadChoice choice{directoryText_ + word_, word_, folder_, true};
  // A cut name or folder names no file that could be opened.
  choice.nameCut = wordCut_ || directoryCut_;
  clearWord();
  return choice;
}

// Accepts the text DIR /W writes, with CR LF or LF-only line ends: names
// separated by blanks, tabs and line ends, found by their ".WAD" ending, and
// " Directory of PATH" lines whose path (blanks inside it too) prefixes the
// names after it.
std::optional<wad::WadChoice> DirectoryListingSource::next() {
  uint8_t b = 0;
  while (nextByte(b)) {
    if (blankCount_ == 2 && (b == '\r' || b == '\n')) {
      std::string path = word_;
      while (!path.empty() && path.back() == ' ') path.pop_back();
      // A root directory's path already ends with its separator.
      directoryText_ = path.empty() || path.back() != '\\' ? path + "\\" : path;
      directoryCut_ = wordCut_;
      clearWord();
      blankCount_ = 0;
      inDirectoryLine_ = false;
    }
    // The byte after a name is consumed by finding it.
    if (endsWithWad(word_)) return found();
    // A blank inside the path of a directory line belongs to the path.
    bool blankInPath = blankCount_ == 2 && b == ' ' && !word_.empty();
    appendToWord(b);
    if (blankInPath) continue;
    if (word_.size() == 9 && text::upperCase(word_) == "DIRECTORY") inDirectoryLine_ = true;
    if (inDirectoryLine_ && b == ' ') {
      ++blankCount_;
      clearWord();
    }
    if (blankCount_ == 2 && b == ' ') clearWord();
    if (!inDirectoryLine_ && (b == '\t' || b == '\r' || b == '\n' || b == ' ')) clearWord();
  }
  // A name at the very end of the listing, with nothing after it.
  if (endsWithWad(word_)) return found();
  return std::nullopt;
}

// Past its first kWordKeep bytes a word keeps only its last four, so a
// ".WAD" ending is still seen and memory stays bounded; the word is marked cut.
void DirectoryListingSource::appendToWord(uint8_t byte) {
  if (word_.size() < kWordKeep + 4) {
    word_ += static_cast<char>(byte);
    return;
  }
  wordCut_ = true;
  word_.erase(kWordKeep, 1);
  word_ += static_cast<char>(byte);
}

void DirectoryListingSource::clearWord() {
  word_.clear();
  wordCut_ = false;
}

}  // namespace console
