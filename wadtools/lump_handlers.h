#pragma once

#include <functional>

#include "wadtools/wad_context.h"

namespace wadtools {

class WadReader;
using LumpHandler = std::function<void(WadReader&, WadContext&)>;

// The eight slots of the walk, in dispatch order; empty slots do nothing.
struct LumpHandlers {
  LumpHandler beforeEntry;
  LumpHandler onMapMarker;
  LumpHandler onThings;
  LumpHandler onLinedefs;
  LumpHandler onReject;
  LumpHandler onSectors;
  LumpHandler onMapInfo;
  LumpHandler afterEntry;
};

// Whether a lump of this name goes to a slot that reads its records (THINGS,
// LINEDEFS, SECTORS), so the walk can have it fetched ahead.
bool readsLump(const LumpHandlers& handlers, const LumpName& name);

// Runs the slots of one entry in dispatch order.
void dispatchEntry(WadReader& reader, WadContext& context, const LumpHandlers& handlers);

}  // namespace wadtools
