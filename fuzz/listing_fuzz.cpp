// Random bytes as a saved DIR /W listing: every name found must be a ".WAD"
// word of bounded length, and reading the listing in small pieces must find
// the same names as reading it whole. The reading in pieces is done for one
// length in four (whatever the bytes; every piece size still meets every
// length modulo 13): each reading walks the whole input, and two per input
// made the target too slow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_console.h"
#include "platform/byte_source.h"
#include "console/directory_listing.h"
#include "wad/wad_choice.h"

namespace {

// Serves at most `piece` bytes per read, as a slow device might.
class PieceSource : public platform::ByteSource {
 public:
  PieceSource(std::string_view bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  uint64_t length() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    if (offset >= bytes_.size()) return 0;
    size_t count = std::min({out.size(), piece_, bytes_.size() - static_cast<size_t>(offset)});
    std::copy_n(bytes_.data() + offset, count, out.data());
    return count;
  }

 private:
  std::string_view bytes_;
  size_t piece_;
};

// The longest name a listing word can give: its first 4,096 bytes and its last four.
constexpr size_t kLongestName = 4096 + 4;

std::vector<wad::WadChoice> namesIn(std::unique_ptr<platform::ByteSource> listing, size_t size) {
  console::DirectoryListingSource source;
  source.start(std::move(listing), "LISTS");
  std::vector<wad::WadChoice> names;
  while (std::optional<wad::WadChoice> choice = source.next()) {
    names.push_back(*choice);
    // Names are disjoint and at least four bytes long.
    if (names.size() > size / 4) fuzzing::fail("more names than the listing has room for");
  }
  if (source.next()) fuzzing::fail("an exhausted listing gave another name");
  source.close();
  return names;
}

bool sameNames(const std::vector<wad::WadChoice>& a, const std::vector<wad::WadChoice>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].path != b[i].path || a[i].displayName != b[i].displayName || a[i].nameCut != b[i].nameCut) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<wad::WadChoice> names = namesIn(platform::makeMemorySource(bytes), size);

  size_t checkedInListing = 0;
  for (const wad::WadChoice& name : names) {
    const std::string& shown = name.displayName;
    if (!name.listed || name.listingFolder != "LISTS") fuzzing::fail("a listed name lost its listing");
    if (shown.size() < 4 || shown.compare(shown.size() - 4, 4, ".WAD") != 0) fuzzing::fail("a name without .WAD");
    if (shown.size() > kLongestName) fuzzing::fail("a name longer than the scanner keeps");
    if (name.path.size() < shown.size() || name.path.compare(name.path.size() - shown.size(), shown.size(), shown) != 0) {
      fuzzing::fail("the path does not end in the name");
    }
    std::string_view folder(name.path.data(), name.path.size() - shown.size());
    if (!folder.empty() && folder.back() != '\\') fuzzing::fail("a folder without its separator");
    if (folder.size() > kLongestName + 1) fuzzing::fail("a folder longer than the scanner keeps");
    // A name that was not cut is a run of the listing's own bytes.
    if (!name.nameCut && checkedInListing < 64) {
      ++checkedInListing;
      if (bytes.find(shown) == std::string::npos) fuzzing::fail("a name that is not in the listing");
    }
  }

  if (size % 4 != 1) return 0;
  size_t piece = 1 + size % 13;
  if (!sameNames(names, namesIn(std::make_unique<PieceSource>(bytes, piece), size))) {
    fuzzing::fail("reading in pieces found other names");
  }
  return 0;
}
