#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "pictures/canvas.h"

namespace pictures {

enum class PictureFormat { svg, png };

// ".svg" or ".png".
std::string_view extensionOf(PictureFormat format);

// The bytes of a picture file of the given size in pixels, drawn by `draw`:
// PNG through cairo, SVG through the project's SVG writer, one drawing code
// for both formats. Throws std::runtime_error when cairo fails.
std::string renderPicture(PictureFormat format, double width, double height,
                          const std::function<void(Canvas&)>& draw);

// Opens the libraries that drawing in `format` needs; throws
// libraries::MissingLibrary, naming the package, when one cannot be loaded.
void requireDrawing(PictureFormat format);

}  // namespace pictures
