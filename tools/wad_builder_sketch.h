#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/wad_builder.h"

namespace wadbuilder {

struct Point {
  int16_t x = 0;
  int16_t y = 0;
  auto operator<=>(const Point&) const = default;
};

// A SIDEDEFS record (30 bytes).
struct Sidedef {
  int16_t xOffset = 0;
  int16_t yOffset = 0;
  std::string upper = "-";
  std::string lower = "-";
  std::string middle = "-";
  uint16_t sector = 0;
};

std::string vertexesLumpOf(const std::vector<Point>& points);
std::string sidedefsLumpOf(const std::vector<Sidedef>& sides);

// A map drawn as sector outlines, for maps whose geometry matters. An edge
// that two outlines share, walked in opposite directions, becomes one
// two-sided line; every other edge a one-sided wall.
class MapSketch {
 public:
  // Adds a sector outlined clockwise (the sector on the right of every edge,
  // as the game expects), with holes for the sectors inside it outlined
  // anticlockwise; returns its number.
  uint16_t sector(const Sector& sector, const std::vector<Point>& outline,
                  const std::vector<std::vector<Point>>& holes = {});
  // Gives the line between two corners its special and arguments.
  void special(Point a, Point b, uint8_t special, std::array<uint8_t, 5> args = {});

  std::vector<Point> vertexes() const { return vertexes_; }
  std::vector<Linedef> linedefs() const { return lines_; }
  std::vector<Sidedef> sidedefs() const { return sides_; }
  std::vector<Sector> sectors() const { return sectors_; }

  // The marker and THINGS, LINEDEFS, SIDEDEFS, VERTEXES, SECTORS in a
  // map's order, then an all-clear REJECT and the BEHAVIOR that marks a
  // Hexen map.
  void addTo(WadBuilder& wad, const std::string& marker, const std::vector<Thing>& things) const;

 private:
  uint16_t vertexOf(Point p);
  void addLoop(uint16_t sector, const std::vector<Point>& loop);

  std::vector<Point> vertexes_;
  std::map<Point, uint16_t> vertexNumbers_;
  std::vector<Linedef> lines_;
  std::vector<Sidedef> sides_;
  std::vector<Sector> sectors_;
  // The line of every edge so far, by its corners in the direction first walked.
  std::map<std::pair<uint16_t, uint16_t>, size_t> edges_;
};

}  // namespace wadbuilder
