#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "wad/lump_name.h"

namespace wad {

// The lumps of one map, found by looking ahead from its marker.
struct MapSpan {
  // A UDMF map: its namespace, not its lumps, says whether it is a Hexen map.
  bool udmf = false;
  // One past the map's last lump.
  uint64_t end = 0;
  // A binary map holds a BEHAVIOR lump, which marks Hexen format.
  bool behavior = false;
};

// The name of directory entry `index`.
using EntryNames = std::function<LumpName(uint64_t index)>;

// The map whose marker is entry `marker` of a directory of `count` entries,
// or nothing when none follows it:
// - the entry right before a TEXTMAP, whatever its name, is a UDMF map's
//   marker; the map is the TEXTMAP and every entry after it up to its
//   ENDMAP, or, with no ENDMAP before the next UDMF map, the map lumps right
//   after the TEXTMAP;
// - otherwise an entry that is no map lump, followed by map lumps, is a
//   binary map's marker; the map is that run of map lumps;
// - either ends before the marker of a UDMF map that follows.
// The look-ahead goes no further than the map's end, or, for a UDMF map
// without ENDMAP, than the next UDMF map's marker.
std::optional<MapSpan> mapSpanAfter(uint64_t marker, uint64_t count, const EntryNames& nameAt);

}  // namespace wad
