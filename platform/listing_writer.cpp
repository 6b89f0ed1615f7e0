#include "platform/listing_writer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

#include "text/answer_parsing.h"
#include "text/screen_text.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr size_t kScreenWidth = 80;
// DIR /W's column for names of up to 15 characters: five to a line.
constexpr size_t kColumnWidth = 16;

// Why a listing cannot hold the file name (given with its upper-cased form),
// or nothing when it can. The reasons follow how a listing is read back:
// blanks, tabs and line ends separate names, "\" separates folders, a word
// reaching ".WAD" ends a name, and a word DIRECTORY starts a directory line.
std::optional<std::string> nameProblem(const std::string& name, const std::string& upper) {
  if (name.find(' ') != std::string::npos) return "a blank in the name";
  if (name.find_first_of("\t\r\n") != std::string::npos) return "a tab or line end in the name";
  if (name.find('\\') != std::string::npos) return "a \\ in the name reads as a folder separator";
  if (upper.find(".WAD") != upper.size() - 4) return ".WAD before the end of the name";
  if (upper.rfind("DIRECTORY", 0) == 0) return "a name beginning with DIRECTORY reads as a directory line";
  return std::nullopt;
}

// Why a listing cannot hold a folder's path in its directory line, or nothing.
std::optional<std::string> folderProblem(const std::string& path) {
  if (path.find_first_of("\t\r\n") != std::string::npos) return "a tab or line end in the path";
  if (path.find('\\') != std::string::npos) return "a \\ in the path";
  // The reader drops blanks at the end of a directory line.
  if (!path.empty() && path.back() == ' ') return "a blank at the end of the path";
  if (path.find(".WAD") != std::string::npos) return ".WAD inside the path reads as a WAD name";
  return std::nullopt;
}

bool endsWithWad(const std::string& upper) {
  return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".WAD") == 0;
}

// What a folder entry is to the walk: a folder (never one reached through a
// link) or a regular file (also through a link). The entry's type from the
// folder where the system gives one, so most entries cost no call.
struct EntryKind {
  bool folder = false;
  bool file = false;
};

EntryKind kindOf(const fs::path& folder, const std::string& name, unsigned char type) {
  if (type == DT_REG) return {false, true};
  if (type == DT_DIR) return {true, false};
  const fs::path path = folder / name;
  struct stat info {};
  if (type == DT_UNKNOWN) {
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (!S_ISLNK(info.st_mode)) return {S_ISDIR(info.st_mode), S_ISREG(info.st_mode)};
  } else if (type != DT_LNK) {
    return {};
  }
  if (::stat(path.c_str(), &info) != 0) return {};
  return {false, S_ISREG(info.st_mode)};
}

class ListingWalk {
 public:
  ListingWalk(bool recursive, const std::function<void(const std::string&)>& write,
              const std::function<void(const std::string&)>& report)
      : recursive_(recursive), write_(write), report_(report) {}

  bool ok() const { return ok_; }

  void listNamed(const std::string& folder) {
    std::error_code error;
    fs::path path = fs::absolute(folder, error);
    if (error) return unreadable(folder, error);
    path = path.lexically_normal();
    // "wads/" and "wads" are the same folder; its line shows no trailing separator.
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
    if (std::optional<std::string> problem = folderProblem(path.string())) {
      report_("cannot list " + text::screenSafe(path.string()) + ": " + *problem);
      ok_ = false;
      return;
    }
    list(path, true);
  }

 private:
  void unreadable(const std::string& folder, const std::error_code& error) {
    report_("cannot read folder " + text::screenSafe(folder) + ": " + error.message());
    ok_ = false;
  }

  // One folder's block, then its subfolders in name order. A subfolder gets
  // a block only when it holds a name to show.
  void list(const fs::path& folder, bool named) {
    std::vector<std::string> files;
    std::vector<std::string> subfolders;
    // readdir rather than a directory_iterator, which builds a path for every
    // entry of what may be a folder of thousands of files.
    std::error_code error;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), &::closedir);
    if (!entries) error.assign(errno, std::generic_category());
    while (entries) {
      errno = 0;
      const dirent* entry = ::readdir(entries.get());
      if (entry == nullptr) {
        if (errno != 0) error.assign(errno, std::generic_category());
        break;
      }
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      EntryKind kind = kindOf(folder, name, entry->d_type);
      // Folders reached through a link are not entered, so a link cannot loop.
      if (recursive_ && kind.folder) {
        subfolders.push_back(std::move(name));
      } else if (kind.file) {
        files.push_back(std::move(name));
      }
    }
    if (error) return unreadable(folder.string(), error);

    ListingNames names = listingNames(files);
    for (const ListingNames::LeftOut& leftOut : names.leftOut) {
      report_("left out " + text::screenSafe((folder / leftOut.name).string()) + ": " + leftOut.reason);
    }
    if (named || !names.shown.empty()) write_(folderBlock(folder.string(), names.shown));

    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& name : subfolders) {
      fs::path path = folder / name;
      if (std::optional<std::string> problem = folderProblem(path.string())) {
        report_("left out folder " + text::screenSafe(path.string()) + ": " + *problem);
        continue;
      }
      list(path, false);
    }
  }

  bool recursive_;
  const std::function<void(const std::string&)>& write_;
  const std::function<void(const std::string&)>& report_;
  bool ok_ = true;
};

}  // namespace

ListingNames listingNames(const std::vector<std::string>& fileNames) {
  // Every WAD name by its upper-cased form, to find names a listing cannot tell apart.
  std::map<std::string, std::vector<std::string>> byUpper;
  for (const std::string& name : fileNames) {
    std::string upper = text::upperCase(name);
    if (endsWithWad(upper)) byUpper[upper].push_back(name);
  }
  ListingNames names;
  for (auto& [upper, originals] : byUpper) {
    std::sort(originals.begin(), originals.end());
    if (originals.size() > 1) {
      for (const std::string& name : originals) {
        names.leftOut.push_back({name, "another name is " + upper + " in upper case too"});
      }
      continue;
    }
    if (std::optional<std::string> problem = nameProblem(originals.front(), upper)) {
      names.leftOut.push_back({originals.front(), *problem});
      continue;
    }
    names.shown.push_back(upper);
  }
  std::sort(names.leftOut.begin(), names.leftOut.end(),
            [](const ListingNames::LeftOut& a, const ListingNames::LeftOut& b) { return a.name < b.name; });
  return names;
}

std::string wideNameLines(const std::vector<std::string>& names) {
  size_t longest = 0;
  for (const std::string& name : names) longest = std::max(longest, name.size());
  size_t width = std::max(kColumnWidth, longest + 1);
  size_t columns = std::max<size_t>(1, kScreenWidth / width);
  std::string lines;
  for (size_t i = 0; i < names.size(); ++i) {
    lines += names[i];
    bool lineEnds = (i + 1) % columns == 0 || i + 1 == names.size();
    if (lineEnds) {
      lines += "\r\n";
    } else {
      lines.append(width - names[i].size(), ' ');
    }
  }
  return lines;
}

std::string folderBlock(const std::string& folderPath, const std::vector<std::string>& names) {
  std::string block = " Directory of " + folderPath + "\r\n\r\n";
  if (names.empty()) return block;
  return block + wideNameLines(names) + "\r\n";
}

bool writeListing(const std::vector<std::string>& folders, bool recursive,
                  const std::function<void(const std::string&)>& write,
                  const std::function<void(const std::string&)>& report) {
  ListingWalk walk(recursive, write, report);
  for (const std::string& folder : folders) walk.listNamed(folder);
  return walk.ok();
}

}  // namespace platform
