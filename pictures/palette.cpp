#include "pictures/palette.h"

#include <array>

namespace pictures {

namespace {

constexpr Colour kOneSided{30, 30, 30};
constexpr Colour kTwoSided{165, 165, 165};
// Strong colours that no thing symbol uses.
constexpr Colour kExit{230, 0, 126};
constexpr Colour kTeleporter{0, 110, 255};
constexpr Colour kCrusher{255, 150, 0};

// Keys S, C, A, F, E, D, V, R, W, P, T.
constexpr std::array<Colour, 12> kKeyColours = {{
    {0, 0, 0},
    {70, 110, 150},
    {140, 95, 45},
    {130, 25, 25},
    {225, 20, 20},
    {0, 160, 80},
    {100, 50, 140},
    {120, 135, 155},
    {175, 80, 35},
    {190, 150, 40},
    {95, 115, 30},
    {35, 70, 160},
}};

// Starts, monsters, ammunition, other, items, keys.
constexpr std::array<Colour, 6> kRowColours = {{
    {0, 150, 0},
    {210, 0, 0},
    {150, 95, 40},
    {0, 160, 160},
    {130, 50, 200},
    {225, 175, 0},
}};

}  // namespace

LineStyle Palette::lineStyle(LineRole role, int key, bool dashed) {
  LineStyle style;
  style.role = role;
  style.dashed = dashed;
  switch (role) {
    case LineRole::oneSided:
      style.colour = kOneSided;
      style.width = 1.6;
      break;
    case LineRole::twoSided:
      style.colour = kTwoSided;
      style.width = 0.8;
      break;
    case LineRole::exit:
    case LineRole::end:
      style.colour = kExit;
      style.width = 3.5;
      break;
    case LineRole::teleporter:
      style.colour = kTeleporter;
      style.width = 3.5;
      break;
    case LineRole::crusher:
      style.colour = kCrusher;
      style.width = 3.5;
      break;
    case LineRole::lockedDoor:
      style.key = key;
      style.colour = keyColour(key);
      style.width = 3.5;
      break;
  }
  return style;
}

Colour Palette::keyColour(int key) {
  return key >= 1 && key < static_cast<int>(kKeyColours.size()) ? kKeyColours[static_cast<size_t>(key)] : ink;
}

Colour Palette::rowColour(census::CatalogueRow row) { return kRowColours[static_cast<size_t>(row)]; }

}  // namespace pictures
