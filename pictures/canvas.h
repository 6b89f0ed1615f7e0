#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pictures/thing_kinds.h"

namespace pictures {

// A place on the picture in pixels, y growing downwards.
struct Point {
  double x = 0;
  double y = 0;
};

struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Colour&) const = default;
};

// What a line is to the census, which decides how it is drawn.
// The last two are no lines of the map: the grid under it and the scale bar.
enum class LineRole { oneSided, twoSided, exit, end, teleporter, crusher, lockedDoor, grid, scale };

struct LineStyle {
  LineRole role = LineRole::oneSided;
  int key = 0;          // 1 … 11 for a locked door
  bool dashed = false;  // borders a moving floor
  Colour colour;
  double width = 1;
  bool operator==(const LineStyle&) const = default;
};

// `label` is a monster's heading beside its symbol; `mark` the number or
// letter inside a start's or a key's symbol; `scale` the scale bar's length.
enum class TextRole { title, subtitle, keyLetter, note, label, mark, scale };

// How a picture of a change shows a thing: as any picture does, greyed as
// the same in both revisions, ringed as added, or hollow as removed.
enum class SymbolMarking { plain, unchanged, added, removed };

// A thing's symbol: its kind's shape, and for a start its number, for a key
// its letter in the key's colour.
struct ThingSymbol {
  ThingKind kind = ThingKind::monster;
  int key = 0;       // 1 … 11 for a key
  char mark = '\0';  // the start's number or "D", the key's letter
  SymbolMarking marking = SymbolMarking::plain;
  bool operator==(const ThingSymbol&) const = default;
};

// One line of the legend: a thing symbol, a line sample or words alone.
struct LegendEntry {
  enum class Swatch { symbol, line, none };
  Swatch swatch = Swatch::none;
  ThingSymbol symbol;
  LineStyle line;
  std::string label;
};

// Where a picture is drawn: the drawing code says what, an implementation
// says how (cairo for the files, a recorder for the tests).
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void line(Point from, Point to, const LineStyle& style) = 0;
  // The symbol centred on `at`, its mark included.
  virtual void symbol(Point at, const ThingSymbol& symbol) = 0;
  // Printable ASCII; `at` is the left end of the text's base line.
  virtual void text(Point at, std::string_view text, TextRole role, Colour colour) = 0;
  // The legend in its column right of the map, drawn with the calls above
  // so that its swatches are the shapes of the map.
  virtual void legend(std::span<const LegendEntry> entries);
};

}  // namespace pictures
