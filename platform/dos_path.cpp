#include "platform/dos_path.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>


namespace platform {

namespace {

namespace fs = std::filesystem;

// Letters a to z compared as A to Z, nothing else changed.
int compareFolded(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
  size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A folder's entry names sorted case-insensitively, names equal but for case
// in name order, so the first match does not depend on the disk.
using FolderNames = std::vector<std::string>;

// Every folder read in this pass, by its path as joined; a folder that could
// not be read has no names.
std::map<std::string, FolderNames>& folderCache() {
  static std::map<std::string, FolderNames> cache;
  return cache;
}

// Workers look names up at once; a folder's names, once read, stay where they are.
std::mutex& folderCacheMutex() {
  static std::mutex mutex;
  return mutex;
}

// An entry of that name is there (a dangling or looping link counts: opening
// it then tells why it cannot be read).
bool exists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::string join(const std::string& folder, const std::string& part) {
  if (folder.empty()) return part;
  if (folder.back() == '/') return folder + part;
  return folder + "/" + part;
}

const FolderNames& namesIn(const std::string& folder) {
  std::lock_guard lock(folderCacheMutex());
  auto& cache = folderCache();
  auto found = cache.find(folder);
  if (found != cache.end()) return found->second;
  FolderNames names;
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int folded = compareFolded(a, b);
    return folded != 0 ? folded < 0 : a < b;
  });
  names.shrink_to_fit();
  return cache.emplace(folder, std::move(names)).first->second;
}

std::optional<std::string> matchInFolder(const std::string& folder, const std::string& part) {
  const FolderNames& names = namesIn(folder);
  auto found = std::lower_bound(names.begin(), names.end(), part, [](const std::string& name, const std::string& wanted) {
    return compareFolded(name, wanted) < 0;
  });
  if (found == names.end() || compareFolded(*found, part) != 0) return std::nullopt;
  return *found;
}

struct DosName {
  std::string root;                // "/" for an absolute name, else empty
  std::vector<std::string> parts;  // folders, then the file's own name
};

DosName splitDosName(std::string rest) {
  if (rest.size() >= 2 && rest[1] == ':' && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    rest.erase(0, 2);
  }
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  DosName split;
  if (!rest.empty() && rest[0] == '/') split.root = "/";
  size_t start = 0;
  while (start <= rest.size()) {
    size_t slash = rest.find('/', start);
    if (slash == std::string::npos) slash = rest.size();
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
      path = std::move(exact);
      continue;
    }
    std::optional<std::string> match = matchInFolder(path, part);
    if (!match) return std::nullopt;
    path = join(path, *match);
  }
  return path;
}

bool holdsNul(const std::string& name) { return name.find('\0') != std::string::npos; }

}  // namespace

std::optional<std::string> findExistingPath(const std::string& name) {
  if (name.empty() || holdsNul(name)) return std::nullopt;
  if (exists(name)) return name;
  DosName split = splitDosName(name);
  if (split.parts.empty()) return std::nullopt;
  return mapParts(split, split.parts.size());
}

std::optional<std::string> pathForNewFile(const std::string& name) {
  if (holdsNul(name)) return std::nullopt;
  if (std::optional<std::string> found = findExistingPath(name)) return found;
  DosName split = splitDosName(name);
  if (split.parts.empty()) return std::nullopt;
  std::optional<std::string> folder = mapParts(split, split.parts.size() - 1);
  if (!folder) return std::nullopt;
  return join(*folder, split.parts.back());
}

std::string closestPath(const std::string& name) {
  if (holdsNul(name) || exists(name)) return name;
  DosName split = splitDosName(name);
  std::string path = split.root;
  for (size_t i = 0; i < split.parts.size(); ++i) {
    const std::string& part = split.parts[i];
    std::string exact = join(path, part);
    std::optional<std::string> match;
    if (part != "." && part != ".." && !exists(exact)) match = matchInFolder(path, part);
    path = match ? join(path, *match) : std::move(exact);
  }
  return path;
}

std::string folderOf(const std::string& name) {
  size_t separator = name.find_last_of("\\/");
  if (separator == std::string::npos) return ".";
  std::string folder = name.substr(0, separator + 1);
  if (std::optional<std::string> found = findExistingPath(folder)) return *found;
  return folder;
}

void forgetFolders() {
  std::lock_guard lock(folderCacheMutex());
  folderCache().clear();
}

}  // namespace platform
