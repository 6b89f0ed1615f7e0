#include "pictures/map_collector.h"

#include <vector>

#include "census/textmap_census.h"
#include "pictures/textmap_geometry.h"
#include "wad/lump_name.h"

namespace pictures {

namespace {

using wad::DirectoryEntry;
using wad::WadContext;
using wad::WadReader;

// The lump's bytes that lie in the file; a lump cut short by the file's end is noted.
std::vector<uint8_t> lumpBytes(WadReader& reader, const DirectoryEntry& entry, MapGeometry& map) {
  std::vector<uint8_t> bytes;
  wad::LumpExtent extent = reader.extentOf(entry);
  bytes.reserve(static_cast<size_t>(extent.available));
  reader.forEachChunk(entry, 1,
                      [&](std::span<const uint8_t> chunk) { bytes.insert(bytes.end(), chunk.begin(), chunk.end()); });
  if (extent.truncated) {
    map.notes.push_back(wad::trimmedName(entry.name) + " runs past the end of the file: read as far as it goes");
  }
  return bytes;
}

}  // namespace

MapCollector::MapCollector(const census::ExaminationOptions& options, std::function<void(CollectedMap&)> onMap)
    : options_(options), onMap_(std::move(onMap)) {}

void MapCollector::finishMap() {
  if (!map_.hasLumps) return;
  noteMissingParts(map_.geometry);
  onMap_(map_);
  map_ = CollectedMap{};
}

void MapCollector::startMap(const WadContext& context, std::string name) {
  finishMap();
  map_ = CollectedMap{};
  map_.wadName = context.displayName;
  map_.name = std::move(name);
}

void MapCollector::read(WadReader& reader, const WadContext& context,
                        void (*into)(MapGeometry&, std::span<const uint8_t>)) {
  // Lumps before any marker make a map of their own WAD too, named "".
  if (!map_.hasLumps) {
    map_.wadName = context.displayName;
    map_.name = context.marker.name;
  }
  map_.hasLumps = true;
  into(map_.geometry, lumpBytes(reader, context.entry, map_.geometry));
}

void MapCollector::readTextmap(WadReader& reader, const WadContext& context) {
  CollectedMap textmap;
  TextmapGeometry geometry(textmap.geometry);
  census::TextmapOutcome outcome =
      census::tallyTextmap(reader, context.entry, options_, textmap.things, textmap.lines, &geometry);
  // Only a TEXTMAP that no marker precedes comes here unchecked.
  if (!outcome.hexen) return;
  geometry.finish(outcome.syntaxErrorLine);
  if (reader.extentOf(context.entry).truncated) {
    textmap.geometry.notes.push_back("TEXTMAP runs past the end of the file: read as far as it goes");
  }
  finishMap();
  textmap.wadName = context.displayName;
  textmap.name = context.marker.name;
  textmap.hasLumps = true;
  map_ = std::move(textmap);
}

void MapCollector::finishWad() {
  finishMap();
  map_ = CollectedMap{};
}

wad::LumpHandlers MapCollector::handlers() {
  wad::LumpHandlers handlers;
  // Every marker begins a map, named as the walk found it; one without map
  // lumps (MAPINFO among them) gives nothing.
  handlers.onMapMarker = [this](WadReader&, WadContext& walked) { startMap(walked, walked.marker.name); };
  handlers.beforeEntry = [this](WadReader&, WadContext& walked) {
    if (walked.atMarker) startMap(walked, walked.marker.name);
  };
  handlers.onTextmap = [this](WadReader& r, WadContext& walked) { readTextmap(r, walked); };
  handlers.onThings = [this](WadReader& r, WadContext& walked) {
    if (map_.geometry.hasThings) startMap(walked, map_.name);
    read(r, walked, readThings);
    map_.things.tallyLump(r, walked, options_);
  };
  handlers.onLinedefs = [this](WadReader& r, WadContext& walked) {
    read(r, walked, readLinedefs);
    map_.lines.scanLinedefs(r, walked.entry);
  };
  handlers.onSectors = [this](WadReader& r, WadContext& walked) {
    read(r, walked, readSectors);
    map_.lines.scanSectors(r, walked.entry);
  };
  // The walk has no slots for these two: they are taken after their entry,
  // unless their map is not in Hexen format, which the walk does not count.
  handlers.afterEntry = [this](WadReader& r, WadContext& walked) {
    const wad::LumpName& name = walked.entry.name;
    if (walked.inNotHexenMap) return;
    if (wad::nameStartsWith(name, "VERTEXES")) read(r, walked, readVertexes);
    if (wad::nameStartsWith(name, "SIDEDEFS")) read(r, walked, readSidedefs);
  };
  handlers.textmapIsHexen = census::textmapIsHexen;
  return handlers;
}

void collectMaps(WadReader& reader, WadContext& context, const census::ExaminationOptions& options,
                 const std::function<void(CollectedMap&)>& onMap) {
  MapCollector collector(options, onMap);
  reader.walk(context, collector.handlers());
  collector.finishWad();
}

}  // namespace pictures
