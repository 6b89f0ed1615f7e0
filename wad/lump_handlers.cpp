/*
 * Routes each directory entry to the callbacks that match its name and can join two sets of
 * callbacks into one. An empty slot is skipped, so a program fills just those it needs. Slots run
 * in a fixed order, with the marker slot ahead of the lump slots so that they can use what it
 * stored in the context.
 */
#include "wad/lump_handlers.h"

#include "wad/map_format.h"
#include "wad/wad_reader.h"

namespace wad {

// Has to stay in step with the name tests in dispatchEntry; it leaves out the format check, which
// needs the context.
bool readsLump(const LumpHandlers& handlers, const LumpName& name) {
  return (handlers.onTextmap && isTextmap(name)) || (handlers.onThings && nameStartsWith(name, "THINGS")) ||
         (handlers.onLinedefs && nameStartsWith(name, "LINEDEFS")) ||
         (handlers.onSectors && nameStartsWith(name, "SECTORS"));
}

void dispatchEntry(WadReader& reader, WadContext& context, const LumpHandlers& handlers) {
  const LumpName& name = context.entry.name;
  auto run = [&](const LumpHandler& slot) {
    if (slot) slot(reader, context);
  };
  run(handlers.beforeEntry);
  // Matches names such as E1M1, with any character in second place. The next test needs a leading
  // M, so the marker slot runs at most once per entry.
  if (name[0] == 'E' && name[2] == 'M') run(handlers.onMapMarker);
  if (nameStartsWith(name, "MAP")) run(handlers.onMapMarker);
  // The lumps of a map in another format mean something else: not counted.
  const bool counted = !context.inNotHexenMap;
  if (counted && isTextmap(name)) run(handlers.onTextmap);
  if (counted && nameStartsWith(name, "THINGS")) run(handlers.onThings);
  if (counted && nameStartsWith(name, "LINEDEFS")) run(handlers.onLinedefs);
  if (nameStartsWith(name, "REJECT")) run(handlers.onReject);
  if (counted && nameStartsWith(name, "SECTORS")) run(handlers.onSectors);
  // MAPINFO also begins with MAP, so its entry has already run the marker slot by now.
  if (nameStartsWith(name, "MAPINFO")) run(handlers.onMapInfo);
  run(handlers.afterEntry);
}

LumpHandlers chainHandlers(LumpHandlers first, LumpHandlers second) {
  // With one side empty the other is returned unwrapped, and with both empty the result stays
  // empty. The slot tests in readsLump and dispatchEntry therefore still work on a joined set.
  auto chain = [](LumpHandler& a, LumpHandler& b) -> LumpHandler {
    if (!a) return std::move(b);
    if (!b) return std::move(a);
    return [a = std::move(a), b = std::move(b)](WadReader& reader, WadContext& context) {
      a(reader, context);
      b(reader, context);
    };
  };
  LumpHandlers both;
  both.beforeEntry = chain(first.beforeEntry, second.beforeEntry);
  both.onMapMarker = chain(first.onMapMarker, second.onMapMarker);
  both.onTextmap = chain(first.onTextmap, second.onTextmap);
  both.onThings = chain(first.onThings, second.onThings);
  both.onLinedefs = chain(first.onLinedefs, second.onLinedefs);
  both.onReject = chain(first.onReject, second.onReject);
  both.onSectors = chain(first.onSectors, second.onSectors);
  both.onMapInfo = chain(first.onMapInfo, second.onMapInfo);
  both.afterEntry = chain(first.afterEntry, second.afterEntry);
  // One walk asks one question of a TEXTMAP: the first program's.
  both.textmapIsHexen = first.textmapIsHexen ? std::move(first.textmapIsHexen) : std::move(second.textmapIsHexen);
  return both;
}

}  // namespace wad
