/*
 * Decides how lines and thing symbols look: colours, widths, outlines and the changes a marking
 * makes. Tables of constants are indexed by an enumerator's numeric value, so their order must
 * follow the enums. lookOf joins the rest: it takes the colour from symbolColour, which turns to
 * keyColour for keys, then lets the marking override parts of that look, using shapeOf to size a
 * ring. The one piece of shared state is the table of shapes, built on first use and not changed
 * afterwards.
 */
#include "pictures/palette.h"

#include <array>
#include <cmath>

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

// Starts, monsters, weapons, mana, health, armor, artifacts (keys take their own).
constexpr std::array<Colour, 8> kKindColours = {{
    {0, 150, 0},
    {210, 0, 0},
    {150, 95, 40},
    {0, 150, 170},
    {255, 105, 180},
    {110, 120, 140},
    {130, 50, 200},
    {225, 175, 0},
}};

}  // namespace

// The key is stored for a locked door alone; other roles leave the style's key at its default,
// while the dash is kept for all. There is no default case, so a role added to the enum needs its
// own case or it keeps LineStyle's own colour and width.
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
    case LineRole::grid:
      style.colour = gridInk;
      style.width = 0.5;
      break;
    case LineRole::scale:
      style.colour = ink;
      style.width = 2;
      break;
  }
  return style;
}

// Index 0 of the table is never read: key 0, a negative key or one from 12 up gives plain ink, so
// a door with such a key is still drawn, at full width.
Colour Palette::keyColour(int key) {
  return key >= 1 && key < static_cast<int>(kKeyColours.size()) ? kKeyColours[static_cast<size_t>(key)] : ink;
}

// The index is not checked: a new catalogue row needs a new colour in the table.
Colour Palette::rowColour(census::CatalogueRow row) { return kRowColours[static_cast<size_t>(row)]; }

}  // namespace pictures

namespace pictures {

// Keys are answered before the table is read, so the table's last colour is not used here.
Colour Palette::symbolColour(const ThingSymbol& symbol) {
  if (symbol.kind == ThingKind::key) return keyColour(symbol.key);
  return kKindColours[static_cast<size_t>(symbol.kind)];
}

namespace {

constexpr double kR = 4.5;

std::array<SymbolShape, 8> makeShapes() {
  std::array<SymbolShape, 8> shapes;
  auto at = [&](ThingKind kind) -> SymbolShape& { return shapes[static_cast<size_t>(kind)]; };
  // Starts and keys hold a character, so they are a little larger.
  at(ThingKind::start) = {0, {{-6, -6}, {6, -6}, {6, 6}, {-6, 6}}, 6};
  at(ThingKind::monster) = {kR, {}, kR};
  // The third value is the farthest reach on either axis, here the tip at 1.3 * 4.5 = 5.85, not
  // the base at 0.9 * 4.5 = 4.05.
  at(ThingKind::weapon) = {0, {{0, -1.3 * kR}, {1.2 * kR, 0.9 * kR}, {-1.2 * kR, 0.9 * kR}}, 1.3 * kR};
  at(ThingKind::mana) = {0, {{0, -1.2 * kR}, {0.8 * kR, 0}, {0, 1.2 * kR}, {-0.8 * kR, 0}}, 1.2 * kR};
  const double a = 0.38 * kR;
  const double b = 1.15 * kR;
  // A cross walked round its twelve corners: arms 2 * 1.71 = 3.42 pixels thick and 2 * 5.175 =
  // 10.35 long.
  at(ThingKind::health) = {
      0, {{-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a}, {a, a}, {a, b}, {-a, b}, {-a, a}, {-b, a}, {-b, -a}, {-a, -a}}, b};
  at(ThingKind::armor) = {0, {{-kR, -kR}, {kR, -kR}, {kR, 0.2 * kR}, {0, 1.3 * kR}, {-kR, 0.2 * kR}}, 1.3 * kR};
  SymbolShape star;
  star.half = 1.3 * kR;
  // Ten corners 36 degrees apart, alternating between radius 5.85 and 2.475, give five points; the
  // first lies at (0, -5.85).
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? 1.3 * kR : 0.55 * kR;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    star.corners.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  at(ThingKind::artifact) = star;
  at(ThingKind::key) = {6.5, {}, 6.5};
  return shapes;
}

}  // namespace

// The reference stays valid until the program ends, and the language makes the first call's
// initialisation happen once even when threads race for it.
const SymbolShape& Palette::shapeOf(ThingKind kind) {
  static const std::array<SymbolShape, 8> shapes = makeShapes();
  return shapes[static_cast<size_t>(kind)];
}

SymbolLook Palette::lookOf(const ThingSymbol& symbol) {
  SymbolLook look{symbolColour(symbol), ink, 0.7, paper};
  // A key is its letter in its colour, on paper inside a ring of the colour.
  if (symbol.kind == ThingKind::key) look = {paper, keyColour(symbol.key), 1.8, keyColour(symbol.key)};
  switch (symbol.marking) {
    case SymbolMarking::plain:
      break;
    case SymbolMarking::unchanged:
      // An unchanged key keeps its paper inside and turns its letter grey; other kinds turn grey
      // inside and keep a paper mark, so the mark stands out in both cases.
      look.fill = symbol.kind == ThingKind::key ? paper : unchangedFill;
      look.outline = unchangedInk;
      look.mark = symbol.kind == ThingKind::key ? unchangedInk : paper;
      break;
    case SymbolMarking::added:
      look.ringed = true;
      look.ring = addedInk;
      // The margin must clear corners as well as sides: a start's square has half 6 and corners
      // about 8.5 from the centre, and its ring runs at 9.5.
      look.ringRadius = shapeOf(symbol.kind).half + 3.5;
      break;
    case SymbolMarking::removed:
      look.filled = false;
      look.outline = removedInk;
      look.outlineWidth = 1.8;
      // With no fill behind it, a mark left in paper white would vanish against the paper.
      look.mark = removedInk;
      break;
  }
  return look;
}

}  // namespace pictures
