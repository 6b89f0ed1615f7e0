#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "census/examination_options.h"
#include "pictures/canvas.h"
#include "pictures/map_geometry.h"

namespace pictures {

inline constexpr double kPictureWidth = 1200;
inline constexpr double kPictureHeight = 900;

// What a picture is of: one map of one WAD, for one skill group.
struct PictureSubject {
  std::string wadName;
  std::string mapName;
  census::ExaminationOptions options;
  int group = 1;
};

// What was drawn: things by catalogue row, lines by role.
struct DrawnCounts {
  std::array<uint32_t, 6> rows{};
  std::array<uint32_t, 7> lines{};
  // Of the starts drawn, the deathmatch starts; the others are cooperative.
  uint32_t deathmatchStarts = 0;

  uint32_t row(census::CatalogueRow r) const { return rows[static_cast<size_t>(r)]; }
  uint32_t lineCount(LineRole role) const { return lines[static_cast<size_t>(role)]; }
};

// How a line is drawn: its census role, key and dash.
LineStyle styleOf(const MapGeometry& map, const MapLine& line);

// Draws the map for the subject: its lines fitted to the picture, north up,
// the things the census counts in the subject's group as symbols by row,
// the title, the legend and the map's notes.
DrawnCounts drawMapPicture(Canvas& canvas, const MapGeometry& map, const PictureSubject& subject);

}  // namespace pictures
