/*
 * Tells from a lump's name whether it belongs to a map and whether it is one of the lumps that
 * mark a map's format, and words the message for a map that is not counted.
 */
#include "wadtools/map_format.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace wadtools {

namespace {

constexpr std::array<std::string_view, 19> kMapLumps = {
    "THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",  "SSECTORS", "NODES",   "SECTORS", "REJECT", "BLOCKMAP",
    "BEHAVIOR", "SCRIPTS",  "ZNODES",   "DIALOGUE", "LEAFS", "LIGHTS",   "MACROS",  "TEXTMAP", "ENDMAP"};

const LumpName kBehavior = lumpName("BEHAVIOR");
const LumpName kTextmap = lumpName("TEXTMAP");
const LumpName kEndmap = lumpName("ENDMAP");

}  // namespace

bool isMapLump(const LumpName& name) {
  // Compares whole names, so THINGS2 is no map lump here, though the prefix test in dispatchEntry
  // takes it for THINGS.
  return std::any_of(kMapLumps.begin(), kMapLumps.end(), [&](std::string_view lump) { return name == lumpName(lump); });
}

bool isHexenRunLump(const LumpName& name) { return name == kBehavior; }

bool isTextmap(const LumpName& name) { return name == kTextmap; }

bool isEndmap(const LumpName& name) { return name == kEndmap; }

std::string notHexenMapText(const WadContext& context) {
  return trimmedName(context.entry.name) + " IN " + context.displayName + " IS NOT A HEXEN MAP -- NOT COUNTED";
}

}  // namespace wadtools
