/*
 * Writes drawing calls as SVG text. renderSvg gives a fresh SvgCanvas to the callback, and each
 * call appends to one body in call order, so later shapes lie over earlier ones. Consecutive lines
 * of one style share an open <path>, which symbols, texts and document() close before adding
 * anything. The head goes in last, because the title and the kinds of symbol used are known only
 * after drawing.
 */
#include "pictures/svg_canvas.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "pictures/palette.h"
#include "pictures/picture_texts.h"

namespace pictures {

namespace {

// Segments in one <path>: a viewer meets no single path without bound.
constexpr size_t kBatch = 1024;

// The loop over zeros stops at the point at the latest, so "100.00" loses only its decimals and
// becomes "100".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string shown(text);
  // "12.50" as "12.5", "12.00" as "12".
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  // A small negative value such as -0.001 is rounded to "-0.00" and trimmed to "-0".
  if (shown == "-0") shown = "0";
  return shown;
}

std::string colour(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// The names stand in the order of ThingKind, whose value is the index. A new or moved kind needs
// the same change here, and the size of used_ must follow.
std::string_view symbolId(ThingKind kind) {
  constexpr std::array<std::string_view, 8> ids = {"start", "monster", "weapon", "mana",
                                                   "health", "armor", "artifact", "key"};
  return ids[static_cast<size_t>(kind)];
}

// The kind's shape; its paint comes from each <use>, since a key's colour is
// its own.
std::string symbolDefinition(ThingKind kind) {
  // A radius above 0 means a circle, otherwise the corners are used. The circle has no centre
  // given and so lies around the origin, partly at negative coordinates; without
  // overflow="visible" a viewer would clip that part.
  const SymbolShape& shape = Palette::shapeOf(kind);
  std::string definition = "<symbol id=\"" + std::string(symbolId(kind)) + "\" overflow=\"visible\">";
  if (shape.radius > 0) {
    definition += "<circle r=\"" + number(shape.radius) + "\"/>";
  } else {
    definition += "<polygon points=\"";
    for (size_t i = 0; i < shape.corners.size(); ++i) {
      if (i > 0) definition += ' ';
      definition += number(shape.corners[i].x) + "," + number(shape.corners[i].y);
    }
    definition += "\"/>";
  }
  return definition + "</symbol>\n";
}

class SvgCanvas : public Canvas {
 public:
  void line(Point from, Point to, const LineStyle& style) override {
    // A new path starts when none is open, the style changes or the batch is full: 2500 lines of
    // one style in a row give paths of 1024, 1024 and 452 segments.
    if (!inPath_ || !(style == pathStyle_) || segments_ == kBatch) {
      closePath();
      body_ += "<path fill=\"none\" stroke=\"" + colour(style.colour) + "\" stroke-width=\"" + number(style.width) +
               "\"" + (style.dashed ? " stroke-dasharray=\"7 5\"" : "") + " d=\"";
      inPath_ = true;
      pathStyle_ = style;
      segments_ = 0;
    }
    body_ += 'M';
    body_ += number(from.x) + " " + number(from.y) + "L" + number(to.x) + " " + number(to.y);
    ++segments_;
  }

  void symbol(Point at, const ThingSymbol& symbol) override {
    closePath();
    // Marks the kind so that document() defines it; a <use> without its definition would show
    // nothing.
    used_[static_cast<size_t>(symbol.kind)] = true;
    const SymbolLook look = Palette::lookOf(symbol);
    // An unfilled symbol says "none" outright, since SVG fills with black when no fill is given.
    body_ += "<use xlink:href=\"#" + std::string(symbolId(symbol.kind)) + "\" x=\"" + number(at.x) + "\" y=\"" +
             number(at.y) + "\" fill=\"" + (look.filled ? colour(look.fill) : std::string("none")) + "\" stroke=\"" +
             colour(look.outline) + "\" stroke-width=\"" + number(look.outlineWidth) + "\"/>";
    if (look.ringed) {
      body_ += "<circle cx=\"" + number(at.x) + "\" cy=\"" + number(at.y) + "\" r=\"" + number(look.ringRadius) +
               "\" fill=\"none\" stroke=\"" + colour(look.ring) + "\" stroke-width=\"2\"/>";
    }
    if (symbol.mark != '\0') {
      // SVG places text by its baseline, so the mark is moved down to look centred: by 3.6 pixels
      // at a font size of 10.
      body_ += "<text x=\"" + number(at.x) + "\" y=\"" + number(at.y + 0.36 * fontSize(TextRole::mark)) +
               "\" text-anchor=\"middle\" font-size=\"" + number(fontSize(TextRole::mark)) +
               "\" font-weight=\"bold\" fill=\"" + colour(look.mark) + "\">" + htmlEscaped(std::string(1, symbol.mark)) +
               "</text>";
    }
    body_ += '\n';
  }

  void text(Point at, std::string_view text, TextRole role, Colour ink) override {
    closePath();
    // A long title comes in several lines.
    if (role == TextRole::title) title_ += htmlEscaped(text);
    body_ += "<text x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" font-size=\"" + number(fontSize(role)) +
             "\"" + (isBold(role) ? " font-weight=\"bold\"" : "") + " fill=\"" + colour(ink) + "\">" +
             htmlEscaped(text) + "</text>\n";
  }

  // To be called once, after all drawing: it moves the body out of the canvas, and a member,
  // unlike a local variable, is not moved by a plain return.
  std::string document(double width, double height) {
    closePath();
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
           number(width) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " + number(width) + " " +
           number(height) + "\" font-family=\"" + std::string(kFontFamily) + "\">\n";
    svg += "<title>" + title_ + "</title>\n<defs>\n";
    for (ThingKind kind : kThingKinds) {
      if (used_[static_cast<size_t>(kind)]) svg += symbolDefinition(kind);
    }
    // The paper comes before the body because SVG paints in document order; after it, it would
    // cover the map.
    svg += "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"" + colour(Palette::paper) + "\"/>\n";
    // The body is moved, not copied: a large map's is megabytes.
    body_.insert(0, svg);
    body_ += "</svg>\n";
    return std::move(body_);
  }

 private:
  // Does nothing when no path is open, so callers need not check first.
  void closePath() {
    if (!inPath_) return;
    body_ += "\"/>\n";
    inPath_ = false;
  }

  std::string body_;
  std::string title_;
  std::array<bool, 8> used_{};
  // pathStyle_ and segments_ mean something only while this is true.
  bool inPath_ = false;
  LineStyle pathStyle_;
  size_t segments_ = 0;
};

}  // namespace

std::string renderSvg(double width, double height, const std::function<void(Canvas&)>& draw) {
  SvgCanvas canvas;
  draw(canvas);
  return canvas.document(width, height);
}

}  // namespace pictures
