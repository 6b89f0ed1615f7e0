/*
 * Tells which lump names belong to a map and which of them mark its format or its end. The known
 * names are packed into 64-bit words at compile time; a name under test is packed the same way and
 * looked up among them. All eight bytes must agree, so lower case, or stray bytes after a NUL,
 * make a name no match.
 */
#include "wad/map_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace wad {

namespace {

constexpr std::array<std::string_view, 19> kMapLumps = {
    "THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",  "SSECTORS", "NODES",   "SECTORS", "REJECT", "BLOCKMAP",
    "BEHAVIOR", "SCRIPTS",  "ZNODES",   "DIALOGUE", "LEAFS", "LIGHTS",   "MACROS",  "TEXTMAP", "ENDMAP"};

const LumpName kBehavior = lumpName("BEHAVIOR");
const LumpName kTextmap = lumpName("TEXTMAP");
const LumpName kEndmap = lumpName("ENDMAP");

// The eight name bytes as one number, the first byte lowest: the walk tests
// every entry against the whole list, so each test is one comparison.
constexpr uint64_t nameWord(std::string_view text) {
  uint64_t word = 0;
  // The unsigned cast keeps a byte of 0x80 or more from sign-extending over the higher ones.
  // Unused high bytes stay 0, like NUL padding: "E1" gives 0x3145.
  for (size_t i = 0; i < 8 && i < text.size(); ++i) word |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return word;
}

constexpr std::array<uint64_t, kMapLumps.size()> kMapLumpWords = [] {
  std::array<uint64_t, kMapLumps.size()> words{};
  for (size_t i = 0; i < kMapLumps.size(); ++i) words[i] = nameWord(kMapLumps[i]);
  return words;
}();

}  // namespace

bool isMapLump(const LumpName& name) {
  const uint64_t word = nameWord(std::string_view(name.data(), name.size()));
  return std::find(kMapLumpWords.begin(), kMapLumpWords.end(), word) != kMapLumpWords.end();
}

bool isHexenRunLump(const LumpName& name) { return name == kBehavior; }

bool isTextmap(const LumpName& name) { return name == kTextmap; }

bool isEndmap(const LumpName& name) { return name == kEndmap; }

std::string notHexenMapText(const WadContext& context) {
  return trimmedName(context.entry.name) + " IN " + context.displayName + " IS NOT A HEXEN MAP -- NOT COUNTED";
}

}  // namespace wad
