// Random folder paths and file names through the listing writer and back
// through the listing source: every name the writer shows must be read back
// whole, in order, under its folder; every WAD name is shown or left out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "wadtools/answer_parsing.h"
#include "wadtools/byte_source.h"
#include "wadtools/directory_listing.h"
#include "wadtools/listing_writer.h"
#include "wadtools/wad_choice.h"

namespace {

using fuzzing::fail;

// What a Linux folder can hold: no NUL, no "/", at most 255 bytes, not "." or "..".
bool isFileName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find('/') == std::string::npos && name != "." && name != "..";
}

// A path the writer would list: absolute, normalised, below the system's limit.
bool isFolderPath(const std::string& path) {
  if (path.size() >= 4096 || path.find("//") != std::string::npos) return false;
  if (path.size() > 1 && path.back() == '/') return false;
  for (std::string_view part : {"/./", "/../"}) {
    if ((path + "/").find(part) != std::string::npos) return false;
  }
  // The writer's own refusals of a directory line.
  return path.find_first_of("\t\r\n\\") == std::string::npos && path.find(".WAD") == std::string::npos;
}

bool endsWithWad(const std::string& name) {
  std::string upper = wadtools::upperCase(name);
  return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".WAD") == 0;
}

}  // namespace

// NUL separates the pieces: the folder's path (after a leading "/"), then its file names.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  std::string folder = "/" + std::string(input.substr(0, cut));
  if (!isFolderPath(folder)) return 0;
  std::vector<std::string> files;
  size_t wads = 0;
  while (cut != std::string_view::npos) {
    size_t next = input.find('\0', cut + 1);
    std::string name(input.substr(cut + 1, next == std::string_view::npos ? std::string_view::npos : next - cut - 1));
    cut = next;
    if (!isFileName(name)) continue;
    files.push_back(name);
    if (endsWithWad(name)) ++wads;
  }

  wadtools::ListingNames names = wadtools::listingNames(files);
  if (names.shown.size() + names.leftOut.size() != wads) fail("a WAD name neither shown nor left out");
  std::string listing = " Volume in drive C is HEXEN\r\n\r\n" + wadtools::folderBlock(folder, names.shown) +
                        "        0 file(s)              0 bytes\r\n";

  wadtools::DirectoryListingSource source;
  source.start(wadtools::makeMemorySource(listing), "LISTS");
  size_t index = 0;
  while (std::optional<wadtools::WadChoice> choice = source.next()) {
    if (index >= names.shown.size()) fail("a name read back that was not written");
    const std::string& shown = names.shown[index++];
    if (choice->displayName != shown || choice->nameCut) fail("a name read back other than written");
    if (choice->path != folder + "\\" + shown) fail("a name read back under another folder");
  }
  if (index != names.shown.size()) fail("a name written but not read back");
  return 0;
}
