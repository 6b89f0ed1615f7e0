#pragma once

// cairo's functions for the drawing code, under their own names in namespace
// pictures: libcairo.so.2 and its stack (fontconfig, freetype, pixman, png,
// X11 and xcb) are mapped only when the first picture is drawn.
// Included in place of the library's header, outside any namespace.

#include <cairo.h>

#include "libraries/lazy_function.h"

namespace libraries {

inline const SharedLibrary& cairoLibrary() {
  static const SharedLibrary library(LibraryName{"libcairo.so.2", "libcairo2", "drawing pictures"});
  return library;
}

}  // namespace libraries

namespace pictures {

#define WADTOOLS_LAZY(name) \
  inline constinit const libraries::LazyFunction<decltype(::name)> name{libraries::cairoLibrary, #name};
WADTOOLS_LAZY(cairo_arc)
WADTOOLS_LAZY(cairo_close_path)
WADTOOLS_LAZY(cairo_create)
WADTOOLS_LAZY(cairo_destroy)
WADTOOLS_LAZY(cairo_fill_preserve)
WADTOOLS_LAZY(cairo_image_surface_create)
WADTOOLS_LAZY(cairo_image_surface_get_data)
WADTOOLS_LAZY(cairo_image_surface_get_height)
WADTOOLS_LAZY(cairo_image_surface_get_stride)
WADTOOLS_LAZY(cairo_image_surface_get_width)
WADTOOLS_LAZY(cairo_line_to)
WADTOOLS_LAZY(cairo_move_to)
WADTOOLS_LAZY(cairo_new_path)
WADTOOLS_LAZY(cairo_new_sub_path)
WADTOOLS_LAZY(cairo_paint)
WADTOOLS_LAZY(cairo_rectangle)
WADTOOLS_LAZY(cairo_select_font_face)
WADTOOLS_LAZY(cairo_set_dash)
WADTOOLS_LAZY(cairo_set_font_size)
WADTOOLS_LAZY(cairo_set_line_cap)
WADTOOLS_LAZY(cairo_set_line_join)
WADTOOLS_LAZY(cairo_set_line_width)
WADTOOLS_LAZY(cairo_set_source_rgb)
WADTOOLS_LAZY(cairo_set_tolerance)
WADTOOLS_LAZY(cairo_show_text)
WADTOOLS_LAZY(cairo_status)
WADTOOLS_LAZY(cairo_status_to_string)
WADTOOLS_LAZY(cairo_stroke)
WADTOOLS_LAZY(cairo_surface_destroy)
WADTOOLS_LAZY(cairo_surface_finish)
WADTOOLS_LAZY(cairo_surface_flush)
WADTOOLS_LAZY(cairo_surface_status)
WADTOOLS_LAZY(cairo_text_extents)
#undef WADTOOLS_LAZY

}  // namespace pictures
