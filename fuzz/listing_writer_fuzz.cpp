// Random folder paths and file names, made in a temporary folder, listed by
// the listing writer and read back by the listing source: every name the
// writer shows must be read back whole, in order, under its folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_folder.h"
#include "text/answer_parsing.h"
#include "platform/byte_source.h"
#include "console/directory_listing.h"
#include "platform/listing_writer.h"
#include "wad/wad_choice.h"

namespace {

namespace fs = std::filesystem;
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

}  // namespace

// NUL separates the pieces: the folder's path below the temporary folder
// ("/" between its parts), then the names of the files made in it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::FuzzFolder root;
  std::vector<std::string_view> pieces = piecesOf(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
  fs::path top = fs::path(root.root()) / "t";
  fs::path folder = top;
  for (std::string_view part : piecesOf(pieces.front(), '/')) {
    if (isFileName(part)) folder /= std::string(part);
  }
  std::error_code error;
  fs::remove_all(top, error);
  fs::create_directories(folder, error);
  if (error) return 0;
  std::vector<std::string> files;
  for (size_t i = 1; i < pieces.size(); ++i) {
    std::string name(pieces[i]);
    if (!isFileName(name) || fs::exists(folder / name, error)) continue;
    std::ofstream(folder / name).close();
    files.push_back(name);
  }

  std::string listing;
  bool listed = platform::writeListing({folder.string()}, false, [&](const std::string& text) { listing += text; },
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
    if (choice->path != folder.string() + "\\" + name) fail("a name read back under another folder");
  }
  if (index != shown.size()) fail("a name written but not read back");
  return 0;
}
