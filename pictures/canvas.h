#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "census/thing_catalogue.h"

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
enum class LineRole { oneSided, twoSided, exit, end, teleporter, crusher, lockedDoor };

struct LineStyle {
  LineRole role = LineRole::oneSided;
  int key = 0;          // 1 … 11 for a locked door
  bool dashed = false;  // borders a moving floor
  Colour colour;
  double width = 1;
  bool operator==(const LineStyle&) const = default;
};

enum class TextRole { title, subtitle, keyLetter, note };

// One line of the legend: a thing symbol or a line sample, and its words.
struct LegendEntry {
  std::optional<census::CatalogueRow> row;  // else the line sample `line`
  LineStyle line;
  std::string label;
};

// Where a picture is drawn: the drawing code says what, an implementation
// says how (cairo for the files, a recorder for the tests).
class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void line(Point from, Point to, const LineStyle& style) = 0;
  // The symbol of a thing of the catalogue row, centred on `at`.
  virtual void symbol(Point at, census::CatalogueRow row) = 0;
  // Printable ASCII; `at` is the left end of the text's base line.
  virtual void text(Point at, std::string_view text, TextRole role, Colour colour) = 0;
  // The legend, laid out by the canvas in its own column.
  virtual void legend(std::span<const LegendEntry> entries) = 0;
};

}  // namespace pictures
