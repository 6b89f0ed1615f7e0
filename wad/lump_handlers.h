#pragma once

#include <functional>

#include "wad/wad_context.h"

namespace wad {

class WadReader;
using LumpHandler = std::function<void(WadReader&, WadContext&)>;

// The slots of the walk, in dispatch order; empty slots do nothing.
struct LumpHandlers {
  LumpHandler beforeEntry;
  LumpHandler onMapMarker;
  // A UDMF map's TEXTMAP: its things, lines and sectors at once.
  LumpHandler onTextmap;
  LumpHandler onThings;
  LumpHandler onLinedefs;
  LumpHandler onReject;
  LumpHandler onSectors;
  LumpHandler onMapInfo;
  LumpHandler afterEntry;
  // Whether a UDMF map's TEXTMAP is in a Hexen namespace, asked by the walk
  // at the map's marker; when empty, every UDMF map is taken as Hexen.
  std::function<bool(WadReader&, const DirectoryEntry&)> textmapIsHexen;
};

// Whether a lump of this name goes to a slot that reads it (TEXTMAP, THINGS,
// LINEDEFS, SECTORS), so the walk can have it fetched ahead.
bool readsLump(const LumpHandlers& handlers, const LumpName& name);

// Runs the slots of one entry in dispatch order.
void dispatchEntry(WadReader& reader, WadContext& context, const LumpHandlers& handlers);

// Two programs' worth of slots in one walk: each slot runs `first`'s, then
// `second`'s, so one reading of a WAD serves both.
LumpHandlers chainHandlers(LumpHandlers first, LumpHandlers second);

}  // namespace wad
