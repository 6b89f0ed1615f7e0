#pragma once

#include <functional>
#include <string>

#include "pictures/canvas.h"

namespace pictures {

// An SVG document of the given size in pixels drawn by `draw`: texts as
// <text> in the pictures' font family, so they can be selected and
// searched, one <symbol> for each kind of thing used, lines as paths of a
// bounded number of segments each. The first title text is also the
// document's <title>.
std::string renderSvg(double width, double height, const std::function<void(Canvas&)>& draw);

}  // namespace pictures
