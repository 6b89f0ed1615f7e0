#pragma once

#include "census/thing_catalogue.h"
#include "pictures/canvas.h"

namespace pictures {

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
};

}  // namespace pictures
