#pragma once

#include <vector>

#include "census/examination_options.h"
#include "pictures/cairo_canvas.h"
#include "pictures/map_collector.h"
#include "pictures/wad_pictures.h"

namespace pictures {

// Drawing on several threads at once without sharing the drawing
// libraries' state between them: fontconfig and FreeType keep caches of
// their own for the whole process. Each map is drawn in a child process,
// which inherits the map and the fonts already loaded, and hands back the
// pictures' bytes; the same bytes as drawn in the process itself.

// Loads what drawing needs once (fonts, their configuration), for every
// child to inherit. Called on the process's only thread, before any worker
// starts; the process itself draws nothing afterwards.
void prepareDrawingApart(PictureFormat format, const census::ExaminationOptions& options);

// The pictures of one map, drawn in a child process. A picture that cannot
// be drawn throws std::runtime_error with the child's reason; so does a
// child that cannot be started or dies.
std::vector<DrawnPicture> drawMapPicturesApart(const CollectedMap& map, PictureFormat format,
                                               const census::ExaminationOptions& options);

}  // namespace pictures
