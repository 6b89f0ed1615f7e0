#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Pictures of maps: the census's view of a map drawn over its lines.
namespace pictures {

// Plain values filled from a map's binary lumps (or, later, from a TEXTMAP),
// holding only what the pictures draw.
inline constexpr uint32_t kNoIndex = 0xFFFFFFFF;

// The most records of each kind a picture holds, so that a picture of any
// map stays within a few tens of MiB: past them the map is drawn as far as
// the bound, with a note.
// Three times the most a binary map's 16-bit indices can name.
inline constexpr size_t kMostVertexes = 200000;
inline constexpr size_t kMostLines = 200000;
inline constexpr size_t kMostSides = 400000;
inline constexpr size_t kMostSectors = 200000;
inline constexpr size_t kMostThings = 200000;

struct MapVertex {
  double x = 0;
  double y = 0;
};

struct MapLine {
  uint32_t v1 = 0;
  uint32_t v2 = 0;
  uint16_t flags = 0;
  int special = 0;
  std::array<int, 5> args{};
  uint32_t front = kNoIndex;  // a side, or kNoIndex
  uint32_t back = kNoIndex;
};

struct MapSide {
  uint32_t sector = kNoIndex;
};

struct MapSector {
  int special = 0;
};

struct MapThing {
  double x = 0;
  double y = 0;
  uint16_t type = 0;
  uint16_t flags = 0;
};

struct MapGeometry {
  std::vector<MapVertex> vertexes;
  std::vector<MapLine> lines;
  std::vector<MapSide> sides;
  std::vector<MapSector> sectors;
  std::vector<MapThing> things;
  // Which lumps the map had, so a missing one can be named.
  bool hasVertexes = false;
  bool hasLines = false;
  bool hasSides = false;
  bool hasSectors = false;
  bool hasThings = false;
  // Records past the bounds above, by the lump that held them.
  std::array<size_t, 5> cut{};  // vertexes, lines, sides, sectors, things
  // What was damaged or missing in the map's lumps, shown in its pictures.
  std::vector<std::string> notes;
};

// Binary Hexen lumps read into the geometry, whole records only; a trailing
// partial record is noted. Each replaces what an earlier lump of its kind gave.
void readVertexes(MapGeometry& map, std::span<const uint8_t> lump);
void readLinedefs(MapGeometry& map, std::span<const uint8_t> lump);
void readSidedefs(MapGeometry& map, std::span<const uint8_t> lump);
void readSectors(MapGeometry& map, std::span<const uint8_t> lump);
void readThings(MapGeometry& map, std::span<const uint8_t> lump);

// The notes for lumps the map lacks, for records past the bounds and for
// indices that name nothing;
// called once all of a map's lumps are read.
void noteMissingParts(MapGeometry& map);

// The line's two corners when both exist.
bool lineEnds(const MapGeometry& map, const MapLine& line, MapVertex& a, MapVertex& b);
// A line that names a back side, whether or not that side exists: the
// linedef says that both sides are open.
bool isTwoSided(const MapLine& line);
// A line one of whose sides lies in a sector with a moving floor.
bool bordersMover(const MapGeometry& map, const MapLine& line);

}  // namespace pictures
