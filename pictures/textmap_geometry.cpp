#include "pictures/textmap_geometry.h"

#include <cmath>
#include <string>

#include "census/textmap_census.h"

namespace pictures {

namespace {

// Far beyond any map (binary maps end at 32767), yet every sum of two stays
// exact enough to draw: a position past it is held at it and noted.
constexpr double kFarthest = 1e7;

// An index as the geometry holds it: none for a field left out (−1), and a
// number no vector reaches for one that no 32-bit index holds.
uint32_t indexOf(int64_t value) {
  if (value == -1) return kNoIndex;
  if (value < 0 || value >= int64_t{kNoIndex}) return kNoIndex - 1;
  return static_cast<uint32_t>(value);
}

}  // namespace

TextmapGeometry::TextmapGeometry(MapGeometry& map) : map_(map) {
  map_.vertexes.clear();
  map_.lines.clear();
  map_.sides.clear();
  map_.sectors.clear();
  map_.things.clear();
  map_.cut = {};
  map_.hasVertexes = map_.hasLines = map_.hasSides = map_.hasSectors = map_.hasThings = true;
}

double TextmapGeometry::position(double value) {
  if (std::isfinite(value) && std::fabs(value) <= kFarthest) return value;
  ++outOfRange_;
  if (std::isnan(value)) return 0;
  return value < 0 ? -kFarthest : kFarthest;
}

void TextmapGeometry::onThing(const udmf::TextmapThing& thing) {
  // The census counts no thing of such a type, so none is drawn.
  if (thing.type < 0 || thing.type > 0xFFFF) return;
  if (map_.things.size() == kMostThings) {
    ++map_.cut[4];
    return;
  }
  map_.things.push_back(MapThing{position(thing.x), position(thing.y), static_cast<uint16_t>(thing.type),
                                 census::hexenThingFlags(thing)});
}

void TextmapGeometry::onLinedef(const udmf::TextmapLinedef& line) {
  if (map_.lines.size() == kMostLines) {
    ++map_.cut[1];
    return;
  }
  MapLine drawn;
  drawn.v1 = indexOf(line.v1);
  drawn.v2 = indexOf(line.v2);
  drawn.special = line.special >= 0 && line.special <= 0xFF ? static_cast<int>(line.special) : -1;
  drawn.args[3] = line.arg3 >= 0 && line.arg3 <= 0xFF ? static_cast<int>(line.arg3) : 0;
  drawn.front = indexOf(line.sidefront);
  drawn.back = indexOf(line.sideback);
  map_.lines.push_back(drawn);
}

void TextmapGeometry::onSidedef(const udmf::TextmapSidedef& side) {
  if (map_.sides.size() == kMostSides) {
    ++map_.cut[2];
    return;
  }
  map_.sides.push_back(MapSide{indexOf(side.sector)});
}

void TextmapGeometry::onVertex(const udmf::TextmapVertex& vertex) {
  if (map_.vertexes.size() == kMostVertexes) {
    ++map_.cut[0];
    return;
  }
  map_.vertexes.push_back(MapVertex{position(vertex.x), position(vertex.y)});
}

void TextmapGeometry::onSector(const udmf::TextmapSector& sector) {
  if (map_.sectors.size() == kMostSectors) {
    ++map_.cut[3];
    return;
  }
  // The low 16 bits, as a binary map's field holds them; the mover test reads the low byte.
  map_.sectors.push_back(MapSector{static_cast<int>(static_cast<uint64_t>(sector.special) & 0xFFFF)});
}

void TextmapGeometry::finish(std::optional<uint64_t> syntaxErrorLine) {
  if (syntaxErrorLine) {
    map_.notes.push_back("TEXTMAP: syntax error at line " + std::to_string(*syntaxErrorLine) +
                         ": drawn as far as it goes");
  }
  if (outOfRange_ > 0) {
    map_.notes.push_back("TEXTMAP: " + std::to_string(outOfRange_) + " position" + (outOfRange_ == 1 ? "" : "s") +
                         " beyond any map: held at the edge");
  }
}

}  // namespace pictures
