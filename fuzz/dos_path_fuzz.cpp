// Random names through the DOS path mapping over a small temporary folder.
// A name found must exist, lie inside the folder and differ from the name
// only in case, drive and separators; a new file's folder part must exist.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_folder.h"
#include "text/answer_parsing.h"
#include "platform/dos_path.h"

namespace {

using fuzzing::fail;

// Names in several cases, one spelled twice in different cases, a blank in a
// folder's name, a name with a backslash in it, a FIFO and a symlink loop.
struct PathFolder {
  fuzzing::FuzzFolder folder{fuzzing::FuzzFolder::Enter::yes};
  PathFolder() {
    for (const char* made : {"My Wads", "My Wads/Sub", "GAMES", "GAMES/HEXEN", "lower"}) ::mkdir(made, 0755);
    for (const char* file : {"HEXSMALL.WAD", "Alpha.wad", "ALPHA.WAD", "My Wads/map01.wad", "My Wads/Sub/E1M1.WAD",
                             "GAMES/HEXEN/HEXEN.WAD", "lower/report.txt", "A\\B.WAD"}) {
      std::ofstream(file) << "x";
    }
    ::mkfifo("PIPE.WAD", 0644);
    ::symlink("LOOP.WAD", "LOOP.WAD");
  }
};

// Drops a drive letter, unless the name exists as it is.
std::string_view withoutDrive(std::string_view name) {
  bool letter = name.size() >= 2 && name[1] == ':' &&
                ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return letter ? name.substr(2) : name;
}

// The parts of a name in upper case, whatever separates them.
std::vector<std::string> partsOf(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(text::upperCase(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(text::upperCase(part));
  return parts;
}

// The path without its "." parts, which the mapping takes as they are, even
// after a name that is no folder.
std::string withoutDots(const std::string& path) {
  std::string kept = !path.empty() && path[0] == '/' ? "/" : "";
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") kept += (kept.empty() || kept.back() == '/' ? "" : "/") + part;
    start = slash + 1;
  }
  return kept.empty() ? "." : kept;
}

// An entry of its folder, even a link that leads nowhere.
bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(withoutDots(path).c_str(), &info) == 0;
}

// A mapped path must stay in the folder and spell the same parts as the name.
void checkMapped(const std::string& name, const std::string& mapped, const std::string& root) {
  if (mapped.find('\0') != std::string::npos) fail("a mapped path holding a NUL");
  if (mapped == name) return;
  if (!mapped.empty() && mapped[0] == '/' && mapped.compare(0, root.size(), root) != 0) fail("a path outside the folder");
  if (partsOf(withoutDrive(name)) != partsOf(mapped)) fail("a path that is not the name's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PathFolder pathFolder;
  // As at the start of a pass: each input is a pass of its own.
  platform::forgetFolders();
  const std::string& root = pathFolder.folder.root();
  std::string typed(reinterpret_cast<const char*>(data), size);
  // ".." could leave the folder: such names are not tried.
  for (const std::string& part : partsOf(withoutDrive(typed))) {
    if (part == "..") return 0;
  }
  // An absolute name is moved into the folder, its drive kept.
  std::string_view rest = withoutDrive(typed);
  std::string name = typed;
  if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) {
    name = typed.substr(0, typed.size() - rest.size()) + root + std::string(rest);
  }

  if (std::optional<std::string> found = platform::findExistingPath(name)) {
    if (name.find('\0') != std::string::npos) fail("a name holding a NUL found a file");
    if (!exists(*found)) fail("a found path that does not exist");
    checkMapped(name, *found, root);
  }
  if (std::optional<std::string> fresh = platform::pathForNewFile(name)) {
    if (name.find('\0') != std::string::npos) fail("a name holding a NUL got a place for a new file");
    checkMapped(name, *fresh, root);
    size_t slash = fresh->find_last_of('/');
    std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : fresh->substr(0, slash);
    // What the folder part names may still be no folder: creating the file then tells why.
    if (!exists(*fresh) && !exists(parent)) fail("a new file's folder does not exist");
  }
  std::string folder = platform::folderOf(name);
  if (folder.empty()) fail("an empty folder");
  return 0;
}
