#pragma once

#include <vector>

#include "census/thing_catalogue.h"
#include "pictures/canvas.h"

namespace pictures {

// The outline of a kind's symbol around its centre in pixels: a circle of
// `radius` when it is above 0, else the polygon `corners`; `half` is half
// the side of the square box that holds it.
struct SymbolShape {
  double radius = 0;
  std::vector<Point> corners;
  double half = 0;
};

// How a symbol is painted.
struct SymbolLook {
  Colour fill;
  Colour outline;
  double outlineWidth = 0.7;
  Colour mark;  // the number or letter inside
  bool filled = true;  // false: the outline alone
  // A ring around the symbol, for a thing added.
  bool ringed = false;
  Colour ring{};
  double ringRadius = 0;
};

// The colours and widths of the pictures, the same for SVG and PNG.
struct Palette {
  static constexpr Colour paper{255, 255, 255};
  static constexpr Colour ink{30, 30, 30};
  static constexpr Colour noteInk{200, 0, 0};

  // How a line of the role is drawn; `key` only for a locked door.
  static LineStyle lineStyle(LineRole role, int key, bool dashed);
  // The colour of a key 1 … 11, a hint of the key's look.
  static Colour keyColour(int key);
  static Colour rowColour(census::CatalogueRow row);
  // The fill of a symbol: its kind's colour, a key's own colour.
  static Colour symbolColour(const ThingSymbol& symbol);
  // Each kind its own shape, so the picture reads without colour too.
  static const SymbolShape& shapeOf(ThingKind kind);
  static SymbolLook lookOf(const ThingSymbol& symbol);
  static constexpr Colour gridInk{226, 230, 236};
  // The marks of a change, each a colour no symbol or line of a map uses:
  // things added are ringed in the first, things and lines removed drawn in
  // the second, lines changed or added in the third.
  static constexpr Colour addedInk{140, 230, 0};
  static constexpr Colour removedInk{255, 0, 255};
  static constexpr Colour changedInk{0, 225, 255};
  // What stayed the same, in grey.
  static constexpr Colour unchangedFill{205, 205, 205};
  static constexpr Colour unchangedInk{140, 140, 140};
};

}  // namespace pictures
