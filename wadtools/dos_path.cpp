/*
 * Finds files under names typed the DOS way, on a file system that may tell letter cases apart.
 * splitDosName drops a drive letter and splits the name at either kind of slash; mapParts then
 * walks from folder to folder, matching each part exactly or else in any case. findExistingPath
 * maps the whole name, pathForNewFile may leave the last part unmatched, and folderOf maps only
 * what stands before the file's own name. Nothing here creates a file or folder.
 */
#include "wadtools/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "wadtools/answer_parsing.h"


namespace wadtools {

namespace {

// Folders count too, and a path that cannot be looked at, for example for lack of permission,
// counts as absent.
bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

std::string join(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  if (folder.back() == '/') return folder + part;
  return folder + "/" + part;
}

// The entry of `folder` spelled like `part` in any case; the first in name
// order when several match, so the choice does not depend on the disk.
std::optional<std::string> matchInFolder(const std::string& folder, const std::string& part) {
  std::string wanted = upperCase(part);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> matches;
  while (dirent* entry = ::readdir(dir)) {
    if (upperCase(entry->d_name) == wanted) matches.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  if (matches.empty()) return std::nullopt;
  // Capitals sort before small letters, so "MAP.WAD" wins over "Map.wad".
  return *std::min_element(matches.begin(), matches.end());
}

struct DosName {
  std::string root;                // "/" for an absolute name, else empty
  std::vector<std::string> parts;  // folders, then the file's own name
};

// C:\WADS\MAP.WAD gives root "/" with the parts WADS and MAP.WAD; C:MAP.WAD has no slash after the
// drive and stays relative.
DosName splitDosName(const std::string& name) {
  std::string rest = name;
  if (rest.size() >= 2 && rest[1] == ':' && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    rest.erase(0, 2);
  }
  std::replace(rest.begin(), rest.end(), '\\', '/');
  DosName split;
  if (!rest.empty() && rest[0] == '/') split.root = "/";
  size_t start = 0;
  while (start <= rest.size()) {
    size_t slash = rest.find('/', start);
    if (slash == std::string::npos) slash = rest.size();
    // Skips the empty parts that leading, doubled and trailing slashes make.
    if (slash > start) split.parts.push_back(rest.substr(start, slash - start));
    start = slash + 1;
  }
  return split;
}

// Maps the first `count` parts, each exactly or else case-insensitively.
std::optional<std::string> mapParts(const DosName& split, size_t count) {
  std::string path = split.root;
  for (size_t i = 0; i < count; ++i) {
    const std::string& part = split.parts[i];
    std::string exact = join(path, part);
    if (part == "." || part == ".." || exists(exact)) {
      path = exact;
      continue;
    }
    std::optional<std::string> match = matchInFolder(path, part);
    if (!match) return std::nullopt;
    path = join(path, *match);
  }
  return path;
}

}  // namespace

std::optional<std::string> findExistingPath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // The name as typed comes first, so a file with a real backslash or colon in its name is still
  // found.
  if (exists(name)) return name;
  DosName split = splitDosName(name);
  if (split.parts.empty()) return std::nullopt;
  return mapParts(split, split.parts.size());
}

std::optional<std::string> pathForNewFile(const std::string& name) {
  // An existing file in another case is reused, so OUT.TXT does not gain an out.txt beside it.
  if (std::optional<std::string> found = findExistingPath(name)) return found;
  DosName split = splitDosName(name);
  if (split.parts.empty()) return std::nullopt;
  std::optional<std::string> folder = mapParts(split, split.parts.size() - 1);
  if (!folder) return std::nullopt;
  return join(*folder, split.parts.back());
}

std::string folderOf(const std::string& name) {
  size_t separator = name.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  // Keeps the separator, so "/MAP.WAD" yields "/" and not an empty name.
  std::string folder = name.substr(0, separator + 1);
  if (std::optional<std::string> found = findExistingPath(folder)) return *found;
  return folder;
}

}  // namespace wadtools
