/*
 * Builds one WadCensus from calls made in the order of the walk, beginning with startWad(). A call
 * to things() appends a map and opens its section; linedefs(), sectors() and reject() then fill
 * that last map, each keeping the first value it gets. After marker() they do nothing until
 * things() is called again.
 */
#include "census/census_recorder.h"

namespace census {

void CensusRecorder::startWad(const std::string& path, const std::string& displayName,
                              const ExaminationOptions& options) {
  wad_ = WadCensus{path, displayName, options, {}, false, {}};
  inSection_ = false;
}

// The pointer is good only until things() grows the vector, so it must not be kept.
MapCensus* CensusRecorder::current() { return inSection_ && !wad_.maps.empty() ? &wad_.maps.back() : nullptr; }

void CensusRecorder::marker() { inSection_ = false; }

void CensusRecorder::things(const wad::MapMarker& marker, const ThingCensus& census) {
  MapCensus map;
  map.marker = marker;
  // Taken before the push, so the first map is section 1.
  map.section = static_cast<int>(wad_.maps.size()) + 1;
  map.things = census;
  wad_.maps.push_back(std::move(map));
  inSection_ = true;
}

void CensusRecorder::linedefs(const LineCensus& census) {
  if (MapCensus* map = current(); map != nullptr && !map->lines) map->lines = census;
}

void CensusRecorder::sectors(uint32_t movers) {
  if (MapCensus* map = current(); map != nullptr && !map->movers) map->movers = movers;
}

void CensusRecorder::reject(uint32_t size) {
  if (MapCensus* map = current(); map != nullptr && !map->rejectSize) map->rejectSize = size;
}

void CensusRecorder::mapinfo() { wad_.hasMapinfo = true; }

void CensusRecorder::notHexenMap(const wad::MapMarker& marker) { wad_.notHexenMaps.push_back(marker.name); }

}  // namespace census
