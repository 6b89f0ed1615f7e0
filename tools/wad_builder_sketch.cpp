/*
 * Turns sector outlines into numbered vertexes, lines and sides, then writes them as the lumps of
 * one map. A sector's loops are walked edge by edge; equal corners get the same vertex number,
 * which is how an edge already drawn by a neighbour is recognised. Numbers are positions in the
 * vectors, so elements may only be appended, never removed or reordered. A line must have been
 * drawn by its sector before it can be given a special.
 */
#include "tools/wad_builder_sketch.h"

#include <stdexcept>

#include "tools/wad_builder_map_lumps.h"

namespace wadbuilder {

namespace {

constexpr uint16_t kNoSide = 0xFFFF;
constexpr uint16_t kBlocking = 0x0001;
constexpr uint16_t kTwoSided = 0x0004;

void putI16(std::string& out, int16_t value) { putU16(out, static_cast<uint16_t>(value)); }

}  // namespace

std::string vertexesLumpOf(const std::vector<Point>& points) {
  std::string out;
  for (const Point& p : points) {
    putI16(out, p.x);
    putI16(out, p.y);
  }
  return out;
}

std::string sidedefsLumpOf(const std::vector<Sidedef>& sides) {
  std::string out;
  for (const Sidedef& s : sides) {
    putI16(out, s.xOffset);
    putI16(out, s.yOffset);
    putName8(out, s.upper);
    putName8(out, s.lower);
    putName8(out, s.middle);
    putU16(out, s.sector);
  }
  return out;
}

uint16_t MapSketch::vertexOf(Point p) {
  // The candidate number is the vector's size before the push, so it is the index of the new
  // point; a known point keeps its old number.
  auto [at, added] = vertexNumbers_.try_emplace(p, static_cast<uint16_t>(vertexes_.size()));
  if (added) vertexes_.push_back(p);
  return at->second;
}

uint16_t MapSketch::sector(const Sector& sector, const std::vector<Point>& outline,
                          const std::vector<std::vector<Point>>& holes) {
  const auto number = static_cast<uint16_t>(sectors_.size());
  sectors_.push_back(sector);
  addLoop(number, outline);
  for (const std::vector<Point>& hole : holes) addLoop(number, hole);
  return number;
}

void MapSketch::addLoop(uint16_t number, const std::vector<Point>& loop) {
  for (size_t i = 0; i < loop.size(); ++i) {
    uint16_t a = vertexOf(loop[i]);
    // The modulo closes the loop: in a square, corner 3 is joined to corner 0.
    uint16_t b = vertexOf(loop[(i + 1) % loop.size()]);
    Sidedef side;
    side.sector = number;
    // Taken before the push; both paths below append this side exactly once, so the number stays
    // its index.
    const auto sideNumber = static_cast<uint16_t>(sides_.size());
    // A neighbour on the other side walked this edge from b to a, so the reversed key finds its
    // line.
    auto shared = edges_.find({b, a});
    if (shared != edges_.end()) {
      // The neighbour's wall becomes a window: its back side is this sector.
      Linedef& line = lines_[shared->second];
      line.back = sideNumber;
      line.flags = static_cast<uint16_t>((line.flags & ~kBlocking) | kTwoSided);
      sides_[line.front].middle = "-";
      sides_.push_back(side);
      continue;
    }
    // Both sectors would need the line's front side, which holds just one.
    if (edges_.count({a, b}) != 0) throw std::invalid_argument("two sectors walk an edge the same way");
    side.middle = "WASTE01";
    sides_.push_back(side);
    Linedef line;
    line.v1 = a;
    line.v2 = b;
    line.flags = kBlocking;
    line.front = sideNumber;
    line.back = kNoSide;
    // Must come before the push, while the size is still the new line's index.
    edges_[{a, b}] = lines_.size();
    lines_.push_back(line);
  }
}

void MapSketch::special(Point a, Point b, uint8_t special, std::array<uint8_t, 5> args) {
  // Looked up without `vertexOf`, so an unknown corner throws instead of adding a stray vertex.
  auto at = vertexNumbers_.find(a);
  auto bt = vertexNumbers_.find(b);
  if (at == vertexNumbers_.end() || bt == vertexNumbers_.end()) throw std::invalid_argument("no such corner");
  auto edge = edges_.find({at->second, bt->second});
  // The corners may be named in either order; the line keeps its direction.
  if (edge == edges_.end()) edge = edges_.find({bt->second, at->second});
  if (edge == edges_.end()) throw std::invalid_argument("no line between these corners");
  Linedef& line = lines_[edge->second];
  line.special = special;
  line.args = args;
}

void MapSketch::addTo(WadBuilder& wad, const std::string& marker, const std::vector<Thing>& things) const {
  // The marker is an empty lump; the map's lumps are found by following it, so their order
  // matters.
  wad.add(marker, {});
  wad.add("THINGS", thingsLump(things));
  wad.add("LINEDEFS", linedefsLump(lines_));
  wad.add("SIDEDEFS", sidedefsLumpOf(sides_));
  wad.add("VERTEXES", vertexesLumpOf(vertexes_));
  wad.add("SECTORS", sectorsLump(sectors_));
  wad.add("REJECT", rejectLump(sectors_.size()));
  wad.add("BEHAVIOR", behaviorLump(1));
}

}  // namespace wadbuilder
