/*
 * Decodes a map's binary lumps into the lists of a MapGeometry, then reports what is wrong with
 * them and answers questions about single lines. Each reader marks its lump as present, replaces
 * its list and goes through one shared record loop, which bounds the count and notes leftover
 * bytes. Records are kept as read, with indexes unchecked, so lumps can come in any order. The
 * notes on missing parts compare the lists with one another and therefore come after the last
 * lump.
 */
#include "pictures/map_geometry.h"

#include <algorithm>

#include "census/special_kinds.h"

namespace pictures {

namespace {

constexpr uint16_t kBinaryNoSide = 0xFFFF;

// Low byte first: the bytes 0x34 0x12 give 0x1234.
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
int16_t signed16(const uint8_t* p) { return static_cast<int16_t>(le16(p)); }

uint32_t sideIndex(const uint8_t* p) {
  // The 16-bit "no side" value becomes kNoIndex, so later code tests for one marker only; any
  // other number is kept even if no such side exists.
  uint16_t side = le16(p);
  return side == kBinaryNoSide ? kNoIndex : side;
}

// Both tables and `map.cut` share one order, and the readers pass their place in it as a number (0
// for VERTEXES to 4 for THINGS): change them together.
constexpr const char* kCutLumps[] = {"VERTEXES", "LINEDEFS", "SIDEDEFS", "SECTORS", "THINGS"};
constexpr size_t kBounds[] = {kMostVertexes, kMostLines, kMostSides, kMostSectors, kMostThings};

// Calls `read` for every whole record up to the bound of lump `which` and
// notes the bytes left over.
template <typename Read>
void forWholeRecords(MapGeometry& map, std::span<const uint8_t> lump, size_t recordSize, size_t which, Read&& read) {
  const char* lumpName = kCutLumps[which];
  size_t whole = lump.size() / recordSize;
  // Set on every read, so a lump read again replaces the earlier count. With a bound of 8, 10
  // whole records give a cut of 2 and 8 are read.
  map.cut[which] = whole > kBounds[which] ? whole - kBounds[which] : 0;
  whole -= map.cut[which];
  for (size_t i = 0; i < whole; ++i) read(lump.data() + i * recordSize);
  // 50 bytes of 16-byte records are 3 whole ones and a rest of 2.
  if (size_t rest = lump.size() % recordSize) {
    map.notes.push_back(std::string(lumpName) + ": " + std::to_string(rest) +
                        " bytes after the last whole record ignored");
  }
}

// "1 line", "2 lines".
std::string counted(size_t n, const std::string& thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

}  // namespace

void readVertexes(MapGeometry& map, std::span<const uint8_t> lump) {
  map.hasVertexes = true;
  map.vertexes.clear();
  // Bounded like the reading itself, so an oversized lump doesn't reserve room for records that
  // are cut.
  map.vertexes.reserve(std::min(lump.size() / 4, kMostVertexes));
  forWholeRecords(map, lump, 4, 0, [&](const uint8_t* p) {
    map.vertexes.push_back(MapVertex{double(signed16(p)), double(signed16(p + 2))});
  });
}

void readLinedefs(MapGeometry& map, std::span<const uint8_t> lump) {
  map.hasLines = true;
  map.lines.clear();
  map.lines.reserve(std::min(lump.size() / 16, kMostLines));
  forWholeRecords(map, lump, 16, 1, [&](const uint8_t* p) {
    MapLine line;
    line.v1 = le16(p);
    line.v2 = le16(p + 2);
    line.flags = le16(p + 4);
    line.special = p[6];
    // Five single bytes at offsets 7 to 11, which puts the sides at 12 and 14.
    for (size_t i = 0; i < 5; ++i) line.args[i] = p[7 + i];
    line.front = sideIndex(p + 12);
    line.back = sideIndex(p + 14);
    map.lines.push_back(line);
  });
}

void readSidedefs(MapGeometry& map, std::span<const uint8_t> lump) {
  map.hasSides = true;
  map.sides.clear();
  map.sides.reserve(std::min(lump.size() / 30, kMostSides));
  forWholeRecords(map, lump, 30, 2, [&](const uint8_t* p) { map.sides.push_back(MapSide{le16(p + 28)}); });
}

void readSectors(MapGeometry& map, std::span<const uint8_t> lump) {
  map.hasSectors = true;
  map.sectors.clear();
  map.sectors.reserve(std::min(lump.size() / 26, kMostSectors));
  forWholeRecords(map, lump, 26, 3, [&](const uint8_t* p) { map.sectors.push_back(MapSector{le16(p + 22)}); });
}

void readThings(MapGeometry& map, std::span<const uint8_t> lump) {
  map.hasThings = true;
  map.things.clear();
  map.things.reserve(std::min(lump.size() / 20, kMostThings));
  forWholeRecords(map, lump, 20, 4, [&](const uint8_t* p) {
    map.things.push_back(MapThing{double(signed16(p + 2)), double(signed16(p + 4)), le16(p + 10), le16(p + 12)});
  });
}

// Adds to the notes on each call, so it is run once per map.
void noteMissingParts(MapGeometry& map) {
  for (size_t which = 0; which < map.cut.size(); ++which) {
    if (map.cut[which] == 0) continue;
    map.notes.push_back(std::string(kCutLumps[which]) + ": only the first " + std::to_string(kBounds[which]) +
                        " records drawn, " + std::to_string(map.cut[which]) + " past them left out");
  }
  if (!map.hasThings) map.notes.push_back("No THINGS lump: no things drawn");
  if (!map.hasLines) map.notes.push_back("No LINEDEFS lump: no lines drawn");
  if (!map.hasVertexes && !map.lines.empty()) map.notes.push_back("No VERTEXES lump: no lines drawn");
  // When both lumps are missing, only SIDEDEFS is named.
  if (!map.lines.empty() && (!map.hasSides || !map.hasSectors)) {
    map.notes.push_back(std::string("No ") + (map.hasSides ? "SECTORS" : "SIDEDEFS") +
                        " lump: moving floors not shown");
  }
  size_t badVertex = 0;
  size_t badSide = 0;
  // kNoIndex means the line has no side there, which is no error.
  auto missingSide = [&](uint32_t side) { return side != kNoIndex && side >= map.sides.size(); };
  for (const MapLine& line : map.lines) {
    if (line.v1 >= map.vertexes.size() || line.v2 >= map.vertexes.size()) ++badVertex;
    // A line with two bad sides counts once.
    if (map.hasSides && (missingSide(line.front) || missingSide(line.back))) ++badSide;
  }
  size_t badSector = 0;
  for (const MapSide& side : map.sides) {
    if (side.sector >= map.sectors.size() && map.hasSectors) ++badSector;
  }
  // Without VERTEXES every line would count here, and the note above already covers that.
  if (badVertex > 0 && map.hasVertexes) {
    map.notes.push_back(counted(badVertex, "line") + " naming a vertex that does not exist: not drawn");
  }
  if (badSide > 0) map.notes.push_back(counted(badSide, "line") + " naming a side that does not exist");
  if (badSector > 0) map.notes.push_back(counted(badSector, "side") + " naming a sector that does not exist");
}

// On false, `a` and `b` are left untouched.
bool lineEnds(const MapGeometry& map, const MapLine& line, MapVertex& a, MapVertex& b) {
  if (line.v1 >= map.vertexes.size() || line.v2 >= map.vertexes.size()) return false;
  a = map.vertexes[line.v1];
  b = map.vertexes[line.v2];
  return true;
}

bool isTwoSided(const MapLine& line) { return line.back != kNoIndex; }

// One side facing a moving sector is enough; sides or sectors that don't exist are passed over.
bool bordersMover(const MapGeometry& map, const MapLine& line) {
  for (uint32_t side : {line.front, line.back}) {
    if (side == kNoIndex || side >= map.sides.size()) continue;
    uint32_t sector = map.sides[side].sector;
    if (sector < map.sectors.size() &&
        census::isMoverSpecial(static_cast<uint8_t>(map.sectors[sector].special & 0xFF))) {
      return true;
    }
  }
  return false;
}

}  // namespace pictures
