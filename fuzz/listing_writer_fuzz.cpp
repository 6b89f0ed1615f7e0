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

// The files made in the folder at most, the rest of the names left out: a
// listing's lines for a few dozen names are those for hundreds, and folders
// of hundreds of files made the inputs the fuzzer likes best its slowest.
constexpr size_t kMostFiles = 64;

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
// inputs differ from the one before in a few names or folders, and making
// and removing every inode anew took most of each run's time. A new folder
// path takes the files along (the last folder is renamed). No state is kept
// on the heap beyond the first allocation: an input that leaves more
// allocations than it frees is run a second time by the fuzzer, to look for
// a leak.
class Tree {
 public:
  explicit Tree(const std::string& top) : top_(top), spare_(top + "/spare") {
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
    if (target != folder_ && !moveTo(target)) return std::nullopt;
    const std::set<std::string> present = keepOnly(folder_, std::set<std::string_view>(wanted.begin(), wanted.end()));
    std::vector<std::string> made;
    std::set<std::string_view> seen;
    for (const std::string& name : wanted) {
      if (!seen.insert(name).second) continue;  // named twice
      if (present.count(name) == 0) {
        int fd = ::open((folder_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) continue;  // too long a path for the system, say
        ::close(fd);
      }
      made.push_back(name);
    }
    return made;
  }

  const std::string& folder() const { return folder_; }

 private:
  static constexpr size_t kRoom = 1 << 16;

  // Whether `path` is `folder` or lies below it.
  static bool within(const std::string& path, const std::string& folder) {
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
  }

  // Makes `target` the folder, with the files of the last one.
  bool moveTo(const std::string& target) {
    if (folder_ == top_) {
      if (::mkdir(spare_.c_str(), 0700) != 0) fail("the spare folder could not be made");
    } else {
      if (::rename(folder_.c_str(), spare_.c_str()) != 0) fail("the last folder could not be moved aside");
      folder_.resize(folder_.rfind('/'));
    }
    // Up to the last folder the two paths share, then down to the new one's parent.
    const std::string parent = target.substr(0, target.rfind('/'));
    while (!within(parent, folder_)) {
      if (::rmdir(folder_.c_str()) != 0) fail("a folder of the last input could not be removed");
      folder_.resize(folder_.rfind('/'));
    }
    while (folder_.size() < parent.size()) {
      size_t end = parent.find('/', folder_.size() + 1);
      if (end == std::string::npos) end = parent.size();
      const size_t before = folder_.size();
      folder_.append(parent, before, end - before);
      if (::mkdir(folder_.c_str(), 0700) != 0) {
        folder_.resize(before);
        return dropSpare();
      }
    }
    if (::rename(spare_.c_str(), target.c_str()) != 0) return dropSpare();
    folder_ = target;
    return true;
  }

  bool dropSpare() {
    keepOnly(spare_, {});
    if (::rmdir(spare_.c_str()) != 0) fail("the spare folder could not be removed");
    return false;
  }

  // Removes the files of `folder` whose names are not in `keep`; the names kept.
  static std::set<std::string> keepOnly(const std::string& folder, const std::set<std::string_view>& keep) {
    std::set<std::string> kept;
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr) fail("a folder of the last input could not be read");
    std::vector<std::string> unwanted;
    while (const dirent* entry = ::readdir(entries)) {
      std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (keep.count(name) != 0) {
        kept.emplace(name);
      } else {
        unwanted.emplace_back(name);
      }
    }
    ::closedir(entries);
    for (const std::string& name : unwanted) {
      if (::unlink((folder + "/" + name).c_str()) != 0) fail("a file of the last input could not be removed");
    }
    return kept;
  }

  const std::string top_;
  const std::string spare_;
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
  for (size_t i = 1; i < pieces.size() && wanted.size() < kMostFiles; ++i) {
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
