#include "pictures/cairo_canvas.h"

#include "libraries/cairo_functions.h"
#include "libraries/zlib_functions.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "pictures/palette.h"
#include "pictures/picture_texts.h"
#include "pictures/png_encoding.h"
#include "pictures/svg_canvas.h"

namespace pictures {

namespace {

// Shapes of one style go into one path, stroked or filled in batches of
// this many: one path for a whole map grows without bound, and stroking it
// grows faster than its size.
constexpr size_t kBatch = 256;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(std::string("drawing failed: ") + cairo_status_to_string(status));
}

void setColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

// Adds the kind's shape around `at` to the current path.
void symbolPath(cairo_t* cr, Point at, ThingKind kind) {
  const SymbolShape& shape = Palette::shapeOf(kind);
  cairo_new_sub_path(cr);
  if (shape.radius > 0) {
    cairo_arc(cr, at.x, at.y, shape.radius, 0, 2 * M_PI);
  } else {
    for (Point corner : shape.corners) cairo_line_to(cr, at.x + corner.x, at.y + corner.y);
  }
  cairo_close_path(cr);
}

void selectFont(cairo_t* cr, TextRole role) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         isBold(role) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fontSize(role));
}

// Shapes of one style are gathered into one path and drawn at once: a map
// has thousands of lines in a handful of styles.
class CairoCanvas : public Canvas {
 public:
  // Butt ends and a coarser curve tolerance than cairo's: a map has
  // thousands of lines and things, and neither shows at a few pixels.
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_tolerance(cr_, 0.3);
  }

  void line(Point from, Point to, const LineStyle& style) override {
    if (pending_ != Pending::lines || !(style == lineStyle_)) {
      flush();
      pending_ = Pending::lines;
      lineStyle_ = style;
    }
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    if (++shapes_ == kBatch) flush();
  }

  void symbol(Point at, const ThingSymbol& symbol) override {
    if (pending_ != Pending::symbols ||
        !(symbol.kind == symbol_.kind && symbol.key == symbol_.key && symbol.marking == symbol_.marking)) {
      flush();
      pending_ = Pending::symbols;
      symbol_ = symbol;
    }
    symbolPath(cr_, at, symbol.kind);
    if (symbol.mark != '\0') marks_.push_back({at, symbol.mark});
    if (symbol.marking == SymbolMarking::added) rings_.push_back(at);
    if (++shapes_ == kBatch) flush();
  }

  void text(Point at, std::string_view text, TextRole role, Colour colour) override {
    flush();
    selectFont(cr_, role);
    setColour(cr_, colour);
    cairo_move_to(cr_, at.x, at.y);
    cairo_show_text(cr_, std::string(text).c_str());
    cairo_new_path(cr_);
  }

  void flush() {
    switch (pending_) {
      case Pending::none:
        return;
      case Pending::lines: {
        setColour(cr_, lineStyle_.colour);
        cairo_set_line_width(cr_, lineStyle_.width);
        static constexpr double dashes[] = {7, 5};
        cairo_set_dash(cr_, dashes, lineStyle_.dashed ? 2 : 0, 0);
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
        break;
      }
      case Pending::symbols: {
        const SymbolLook look = Palette::lookOf(symbol_);
        if (look.filled) {
          setColour(cr_, look.fill);
          cairo_fill_preserve(cr_);
        }
        setColour(cr_, look.outline);
        cairo_set_line_width(cr_, look.outlineWidth);
        cairo_stroke(cr_);
        drawMarks(look.mark);
        drawRings(look);
        break;
      }
    }
    pending_ = Pending::none;
    shapes_ = 0;
  }

 private:
  enum class Pending { none, lines, symbols };

  struct Mark {
    Point at;
    char mark;
  };

  // The characters inside the symbols just filled, centred on them.
  void drawMarks(Colour colour) {
    if (marks_.empty()) return;
    selectFont(cr_, TextRole::mark);
    setColour(cr_, colour);
    for (const Mark& mark : marks_) {
      const char text[2] = {mark.mark, '\0'};
      cairo_text_extents_t extents;
      cairo_text_extents(cr_, text, &extents);
      cairo_move_to(cr_, mark.at.x - extents.x_bearing - extents.width / 2,
                    mark.at.y - extents.y_bearing - extents.height / 2);
      cairo_show_text(cr_, text);
    }
    cairo_new_path(cr_);
    marks_.clear();
  }

  // The rings around the symbols of things added, just drawn.
  void drawRings(const SymbolLook& look) {
    if (rings_.empty()) return;
    for (Point at : rings_) {
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, at.x, at.y, look.ringRadius, 0, 2 * M_PI);
    }
    setColour(cr_, look.ring);
    cairo_set_line_width(cr_, 2);
    cairo_stroke(cr_);
    rings_.clear();
  }

  cairo_t* cr_;
  Pending pending_ = Pending::none;
  LineStyle lineStyle_;
  ThingSymbol symbol_;
  std::vector<Mark> marks_;
  std::vector<Point> rings_;
  size_t shapes_ = 0;
};

}  // namespace

std::string_view extensionOf(PictureFormat format) { return format == PictureFormat::svg ? ".svg" : ".png"; }

std::string renderPicture(PictureFormat format, double width, double height,
                          const std::function<void(Canvas&)>& draw) {
  if (format == PictureFormat::svg) return renderSvg(width, height, draw);
  std::string bytes;
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width)),
                                                static_cast<int>(std::lround(height))));
  check(cairo_surface_status(surface.get()));
  {
    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    setColour(cr, Palette::paper);
    cairo_paint(cr);
    CairoCanvas canvas(cr);
    draw(canvas);
    canvas.flush();
    check(cairo_status(cr));
  }
  cairo_surface_flush(surface.get());
  bytes = encodePng(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_width(surface.get()),
                    cairo_image_surface_get_height(surface.get()), cairo_image_surface_get_stride(surface.get()));
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()));
  return bytes;
}

void requireDrawing(PictureFormat format) {
  // The SVG writer is the program's own: only PNG needs cairo and zlib.
  if (format == PictureFormat::png) {
    libraries::cairoLibrary();
    libraries::zlibLibrary();
  }
}

}  // namespace pictures
