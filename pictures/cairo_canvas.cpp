#include "pictures/cairo_canvas.h"

#include "libraries/cairo_functions.h"
#include "libraries/zlib_functions.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "pictures/palette.h"
#include "pictures/png_encoding.h"

namespace pictures {

namespace {

using census::CatalogueRow;

constexpr double kSymbolRadius = 4.5;
constexpr double kOutlineWidth = 0.7;
constexpr double kLegendLeft = 900;
constexpr double kLegendTop = 96;
constexpr double kLegendStep = 24;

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

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void setColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

void polygon(cairo_t* cr, Point at, std::initializer_list<Point> corners) {
  bool first = true;
  for (Point corner : corners) {
    if (first) {
      cairo_move_to(cr, at.x + corner.x, at.y + corner.y);
      first = false;
    } else {
      cairo_line_to(cr, at.x + corner.x, at.y + corner.y);
    }
  }
  cairo_close_path(cr);
}

// Adds the row's shape to the current path: each row its own shape, so the
// picture reads without colour too.
void symbolPath(cairo_t* cr, Point at, CatalogueRow row) {
  const double r = kSymbolRadius;
  switch (row) {
    case CatalogueRow::starts:
      polygon(cr, at, {{0, -1.4 * r}, {1.25 * r, 0.9 * r}, {-1.25 * r, 0.9 * r}});
      break;
    case CatalogueRow::monsters:
      cairo_new_sub_path(cr);
      cairo_arc(cr, at.x, at.y, r, 0, 2 * M_PI);
      cairo_close_path(cr);
      break;
    case CatalogueRow::ammo:
      cairo_rectangle(cr, at.x - 0.8 * r, at.y - 0.8 * r, 1.6 * r, 1.6 * r);
      break;
    case CatalogueRow::other:
      polygon(cr, at, {{0, -1.2 * r}, {1.2 * r, 0}, {0, 1.2 * r}, {-1.2 * r, 0}});
      break;
    case CatalogueRow::items: {
      const double a = 0.4 * r;
      const double b = 1.2 * r;
      polygon(cr, at,
              {{-a, -b}, {a, -b}, {a, -a}, {b, -a}, {b, a}, {a, a}, {a, b}, {-a, b}, {-a, a}, {-b, a}, {-b, -a}, {-a, -a}});
      break;
    }
    case CatalogueRow::keys:
      polygon(cr, at, {{0, 1.6 * r}, {1.4 * r, -1.0 * r}, {-1.4 * r, -1.0 * r}});
      break;
  }
}

void selectFont(cairo_t* cr, TextRole role) {
  bool bold = role == TextRole::title || role == TextRole::keyLetter;
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  switch (role) {
    case TextRole::title:
      cairo_set_font_size(cr, 20);
      break;
    case TextRole::keyLetter:
      cairo_set_font_size(cr, 14);
      break;
    case TextRole::subtitle:
    case TextRole::note:
      cairo_set_font_size(cr, 13.5);
      break;
  }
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
  }

  void symbol(Point at, CatalogueRow row) override {
    if (pending_ != Pending::symbols || row != row_) {
      flush();
      pending_ = Pending::symbols;
      row_ = row;
    }
    symbolPath(cr_, at, row);
  }

  void text(Point at, std::string_view text, TextRole role, Colour colour) override {
    flush();
    selectFont(cr_, role);
    setColour(cr_, colour);
    cairo_move_to(cr_, at.x, at.y);
    cairo_show_text(cr_, std::string(text).c_str());
    cairo_new_path(cr_);
  }

  void legend(std::span<const LegendEntry> entries) override {
    flush();
    double y = kLegendTop;
    bool lines = false;
    for (const LegendEntry& entry : entries) {
      if (!entry.row && !lines) {
        lines = true;
        y += kLegendStep / 2;
      }
      if (entry.row) {
        symbol({kLegendLeft + 11, y - 5}, *entry.row);
      } else {
        line({kLegendLeft, y - 5}, {kLegendLeft + 22, y - 5}, entry.line);
      }
      text({kLegendLeft + 32, y}, entry.label, TextRole::note, Palette::ink);
      y += kLegendStep;
    }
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
      case Pending::symbols:
        setColour(cr_, Palette::rowColour(row_));
        cairo_fill_preserve(cr_);
        setColour(cr_, Palette::ink);
        cairo_set_line_width(cr_, kOutlineWidth);
        cairo_stroke(cr_);
        break;
    }
    pending_ = Pending::none;
  }

 private:
  enum class Pending { none, lines, symbols };

  cairo_t* cr_;
  Pending pending_ = Pending::none;
  LineStyle lineStyle_;
  CatalogueRow row_ = CatalogueRow::starts;
};

// Cairo names the drawing's group after a count of the surfaces the process
// has made ("surface46"): the same map would give other bytes after other
// pictures, or when pictures are drawn on several threads. Every picture's
// group gets the first picture's name.
void numberSurfaceAlike(std::string& svg) {
  constexpr std::string_view kGroup = "<g id=\"surface";
  const size_t start = svg.find(kGroup);
  if (start == std::string::npos) return;
  const size_t digits = start + kGroup.size();
  size_t end = digits;
  while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
  if (end < svg.size() && svg[end] == '"') svg.replace(digits, end - digits, "1");
}

}  // namespace

std::string_view extensionOf(PictureFormat format) { return format == PictureFormat::svg ? ".svg" : ".png"; }

std::string renderPicture(PictureFormat format, double width, double height,
                          const std::function<void(Canvas&)>& draw) {
  std::string bytes;
  SurfacePtr surface(format == PictureFormat::svg
                         ? cairo_svg_surface_create_for_stream(appendBytes, &bytes, width, height)
                         : cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width)),
                                                      static_cast<int>(std::lround(height))));
  check(cairo_surface_status(surface.get()));
  // Pixels, not points: the picture is as large in a browser as in its PNG.
  if (format == PictureFormat::svg) cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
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
  if (format == PictureFormat::png) {
    cairo_surface_flush(surface.get());
    bytes = encodePng(cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_width(surface.get()),
                      cairo_image_surface_get_height(surface.get()), cairo_image_surface_get_stride(surface.get()));
  }
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()));
  if (format == PictureFormat::svg) numberSurfaceAlike(bytes);
  return bytes;
}

void requireDrawing(PictureFormat format) {
  libraries::cairoLibrary();
  if (format == PictureFormat::png) libraries::zlibLibrary();
}

}  // namespace pictures
