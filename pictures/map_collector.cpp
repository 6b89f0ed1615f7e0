#include "pictures/map_collector.h"

#include <vector>

#include "wadtools/lump_name.h"

namespace pictures {

namespace {

using wadtools::DirectoryEntry;
using wadtools::WadContext;
using wadtools::WadReader;

// The lump's bytes that lie in the file; a lump cut short by the file's end is noted.
std::vector<uint8_t> lumpBytes(WadReader& reader, const DirectoryEntry& entry, MapGeometry& map) {
  std::vector<uint8_t> bytes;
  wadtools::LumpExtent extent = reader.extentOf(entry);
  bytes.reserve(static_cast<size_t>(extent.available));
  reader.forEachChunk(entry, 1,
                      [&](std::span<const uint8_t> chunk) { bytes.insert(bytes.end(), chunk.begin(), chunk.end()); });
  if (extent.truncated) {
    map.notes.push_back(wadtools::trimmedName(entry.name) + " runs past the end of the file: read as far as it goes");
  }
  return bytes;
}

}  // namespace

void collectMaps(WadReader& reader, WadContext& context, const census::ExaminationOptions& options,
                 const std::function<void(CollectedMap&)>& onMap) {
  CollectedMap map;
  auto finish = [&] {
    if (!map.hasLumps) return;
    noteMissingParts(map.geometry);
    onMap(map);
  };
  auto start = [&](std::string name) {
    finish();
    map = CollectedMap{};
    map.name = std::move(name);
  };
  auto read = [&](WadReader& r, const DirectoryEntry& entry, void (*into)(MapGeometry&, std::span<const uint8_t>)) {
    map.hasLumps = true;
    into(map.geometry, lumpBytes(r, entry, map.geometry));
  };
  wadtools::LumpHandlers handlers;
  // Every name the walk takes for a marker begins a map; one without map
  // lumps (MAPINFO among them) gives nothing.
  handlers.onMapMarker = [&](WadReader&, WadContext& walked) { start(wadtools::trimmedName(walked.entry.name)); };
  handlers.onThings = [&](WadReader& r, WadContext& walked) {
    if (map.geometry.hasThings) start(map.name);
    read(r, walked.entry, readThings);
    map.things.tallyLump(r, walked, options);
  };
  handlers.onLinedefs = [&](WadReader& r, WadContext& walked) {
    read(r, walked.entry, readLinedefs);
    map.lines.scanLinedefs(r, walked.entry);
  };
  handlers.onSectors = [&](WadReader& r, WadContext& walked) {
    read(r, walked.entry, readSectors);
    map.lines.scanSectors(r, walked.entry);
  };
  // The walk has no slots for these two: they are taken after their entry,
  // unless their map is not in Hexen format, which the walk does not count.
  handlers.afterEntry = [&](WadReader& r, WadContext& walked) {
    if (walked.inNotHexenMap) return;
    const wadtools::LumpName& name = walked.entry.name;
    if (wadtools::nameStartsWith(name, "VERTEXES")) read(r, walked.entry, readVertexes);
    if (wadtools::nameStartsWith(name, "SIDEDEFS")) read(r, walked.entry, readSidedefs);
  };
  reader.walk(context, handlers);
  finish();
}

}  // namespace pictures
