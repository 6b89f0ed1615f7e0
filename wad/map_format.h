#pragma once

#include <string>

#include "wad/lump_name.h"
#include "wad/wad_context.h"

namespace wad {

// THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS,
// REJECT, BLOCKMAP, BEHAVIOR, SCRIPTS, ZNODES, DIALOGUE, LEAFS, LIGHTS,
// MACROS, and a UDMF map's TEXTMAP and ENDMAP: the names, exactly, of the
// lumps that make up a map. None of them is ever a map's marker.
bool isMapLump(const LumpName& name);

// A binary map's lumps count only in Hexen format, which a BEHAVIOR lump marks.
bool isHexenRunLump(const LumpName& name);

// A UDMF map: its TEXTMAP comes right after the marker, its ENDMAP last.
bool isTextmap(const LumpName& name);
bool isEndmap(const LumpName& name);

// The line shown (and written) for a map in another format: "MAP01 IN
// DOOM.WAD IS NOT A HEXEN MAP -- NOT COUNTED".
std::string notHexenMapText(const WadContext& context);

}  // namespace wad
