// Random folder paths and file names, made in a temporary folder, listed by
// the listing writer and read back by the listing source: every name the
// writer shows must be read back whole, in order, under its folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_folder.h"
#include "text/answer_parsing.h"
#include "platform/byte_source.h"
#include "console/directory_listing.h"
#include "platform/listing_writer.h"
#include "wad/wad_choice.h"

namespace {

using fuzzing::fail;

// What a Linux folder can hold: no NUL, no "/", at most 255 bytes, not "." or "..".
bool isFileName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name.find('/') == std::string_view::npos && name != "." &&
         name != "..";
}

// The pieces of `text` between `separator`s.
std::vector<std::string_view> piecesOf(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// The folder of the last input, kept with its files for the next: most
// inputs differ from the one before in a few names, and making and removing
// every inode anew took most of each run's time. It keeps no state on the
// heap beyond its first allocation: an input that leaves more allocations
// than it frees is run a second time by the fuzzer, to look for a leak.
class Tree {
 public:
  explicit Tree(const std::string& top) : top_(top) {
    folder_.reserve(kRoom);
    folder_ = top_;
  }

  // Makes `parts` below the top the folder, holding just the files named
  // `wanted` (each a file name). The names made, in their order, or nothing
  // when the folder cannot be made.
  std::optional<std::vector<std::string>> make(const std::vector<std::string>& parts,
                                               const std::vector<std::string>& wanted) {
    std::string target = top_;
    for (const std::string& part : parts) target += "/" + part;
    std::set<std::string_view> keep;
    if (target == folder_) keep.insert(wanted.begin(), wanted.end());
    removeFilesBut(keep);
    // Up to the last folder the two paths share, then down the new one.
    while (!(target.starts_with(folder_) && (target.size() == folder_.size() || target[folder_.size()] == '/'))) {
      if (::rmdir(folder_.c_str()) != 0) fail("a folder of the last input could not be removed");
      folder_.resize(folder_.rfind('/'));
    }
    while (folder_.size() < target.size()) {
      size_t end = target.find('/', folder_.size() + 1);
      if (end == std::string::npos) end = target.size();
      const size_t before = folder_.size();
      folder_.append(target, before, end - before);
      if (::mkdir(folder_.c_str(), 0700) != 0) {
        folder_.resize(before);
        return std::nullopt;
      }
    }
    std::vector<std::string> made;
    std::set<std::string_view> seen;
    for (const std::string& name : wanted) {
      if (!seen.insert(name).second) continue;  // named twice
      int fd = ::open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      // Kept from the last input, or made now; else too long a path for the system, say.
      if (fd < 0 && errno != EEXIST) continue;
      if (fd >= 0) ::close(fd);
      made.push_back(name);
    }
    return made;
  }

  const std::string& folder() const { return folder_; }

 private:
  static constexpr size_t kRoom = 1 << 16;

  // Removes the files of the folder whose names are not in `keep`.
  void removeFilesBut(const std::set<std::string_view>& keep) {
    if (folder_ == top_) return;  // the top holds only the tree
    DIR* folder = ::opendir(folder_.c_str());
    if (folder == nullptr) fail("the folder of the last input could not be read");
    std::vector<std::string> unwanted;
    while (const dirent* entry = ::readdir(folder)) {
      std::string_view name = entry->d_name;
      if (name != "." && name != ".." && keep.count(name) == 0) unwanted.emplace_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : unwanted) {
      if (::unlink((folder_ + "/" + name).c_str()) != 0) fail("a file of the last input could not be removed");
    }
  }

  const std::string top_;
  std::string folder_;
};

}  // namespace

// NUL separates the pieces: the folder's path below the temporary folder
// ("/" between its parts), then the names of the files made in it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::FuzzFolder root;
  static Tree tree(root.root());
  std::vector<std::string_view> pieces = piecesOf(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
  std::vector<std::string> parts{"t"};
  for (std::string_view part : piecesOf(pieces.front(), '/')) {
    if (isFileName(part)) parts.emplace_back(part);
  }
  std::vector<std::string> wanted;
  for (size_t i = 1; i < pieces.size(); ++i) {
    if (isFileName(pieces[i])) wanted.emplace_back(pieces[i]);
  }
  std::optional<std::vector<std::string>> made = tree.make(parts, wanted);
  if (!made) return 0;
  const std::vector<std::string>& files = *made;
  const std::string folder = tree.folder();

  std::string listing;
  bool listed = platform::writeListing({folder}, false, [&](const std::string& text) { listing += text; },
                                       [](const std::string&) {});
  // A folder the listing cannot hold is left out with a warning.
  if (!listed) {
    if (!listing.empty()) fail("a folder refused but listed");
    return 0;
  }
  std::vector<std::string> shown = platform::listingNames(files).shown;

  console::DirectoryListingSource source;
  source.start(platform::makeMemorySource(listing), "LISTS");
  size_t index = 0;
  while (std::optional<wad::WadChoice> choice = source.next()) {
    if (index >= shown.size()) fail("a name read back that was not written");
    const std::string& name = shown[index++];
    if (choice->displayName != name || choice->nameCut) fail("a name read back other than written");
    if (choice->path != folder + "\\" + name) fail("a name read back under another folder");
  }
  if (index != shown.size()) fail("a name written but not read back");
  return 0;
}
