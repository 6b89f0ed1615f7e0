#pragma once

#include <string>
#include <vector>

#include "pictures/canvas.h"

namespace pictures {

// Keeps every shape handed to it: what the tests and the fuzzer look at
// instead of a picture file.
class RecordingCanvas : public Canvas {
 public:
  struct Line {
    Point from;
    Point to;
    LineStyle style;
  };
  struct Symbol {
    Point at;
    ThingSymbol symbol;
  };
  struct Text {
    Point at;
    std::string text;
    TextRole role;
    Colour colour;
  };

  std::vector<Line> lines;
  std::vector<Symbol> symbols;
  std::vector<Text> texts;
  std::vector<LegendEntry> legendEntries;

  // The map's own lines: not the grid under them or the scale bar.
  std::vector<Line> mapLines() const {
    std::vector<Line> drawn;
    for (const Line& l : lines) {
      if (l.style.role != LineRole::grid && l.style.role != LineRole::scale) drawn.push_back(l);
    }
    return drawn;
  }

  void line(Point from, Point to, const LineStyle& style) override { lines.push_back({from, to, style}); }
  void symbol(Point at, const ThingSymbol& symbol) override { symbols.push_back({at, symbol}); }
  void text(Point at, std::string_view text, TextRole role, Colour colour) override {
    texts.push_back({at, std::string(text), role, colour});
  }
  // Kept as given, not laid out: the shapes above are the map's alone.
  void legend(std::span<const LegendEntry> entries) override {
    legendEntries.assign(entries.begin(), entries.end());
  }
};

}  // namespace pictures
