/*
 * Runs the handler slots that fit one directory entry's name, between beforeEntry and afterEntry,
 * which run whatever the name is.
 */
#include "wadtools/lump_handlers.h"

#include "wadtools/map_format.h"
#include "wadtools/wad_reader.h"

namespace wadtools {

void dispatchEntry(WadReader& reader, WadContext& context, const LumpHandlers& handlers) {
  const LumpName& name = context.entry.name;
  auto run = [&](const LumpHandler& slot) {
    if (slot) slot(reader, context);
  };
  run(handlers.beforeEntry);
  // The name tests are independent, so one entry may run several slots: MAPINFO runs onMapMarker
  // first, then onMapInfo.
  if (name[0] == 'E' && name[2] == 'M') run(handlers.onMapMarker);
  if (nameStartsWith(name, "MAP")) run(handlers.onMapMarker);
  // The lumps of a map in another format mean something else: not counted.
  const bool counted = !context.inNotHexenMap;
  // `counted` is read after the map-marker slots, so a change they make to inNotHexenMap already
  // holds for this entry.
  if (counted && isTextmap(name)) run(handlers.onTextmap);
  if (counted && nameStartsWith(name, "THINGS")) run(handlers.onThings);
  if (counted && nameStartsWith(name, "LINEDEFS")) run(handlers.onLinedefs);
  if (nameStartsWith(name, "REJECT")) run(handlers.onReject);
  if (counted && nameStartsWith(name, "SECTORS")) run(handlers.onSectors);
  if (nameStartsWith(name, "MAPINFO")) run(handlers.onMapInfo);
  run(handlers.afterEntry);
}

}  // namespace wadtools
