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

// Runs the slots of one entry in dispatch order.
void dispatchEntry(WadReader& reader, WadContext& context, const LumpHandlers& handlers);

// Two programs' worth of slots in one walk: each slot runs `first`'s, then
// `second`'s, so one reading of a WAD serves both.
LumpHandlers chainHandlers(LumpHandlers first, LumpHandlers second);

}  // namespace wadtools
