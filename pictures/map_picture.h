#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "census/examination_options.h"
#include "pictures/canvas.h"
#include "pictures/map_geometry.h"
#include "pictures/thing_kinds.h"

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

// The most thing symbols one picture draws: past it, things are counted in
// the legend instead, so that a picture stays small and quick to draw.
inline constexpr size_t kMostSymbols = 20000;

// What was drawn: things by catalogue row and by kind, lines by role, and
// what was left out.
struct DrawnCounts {
  std::array<uint32_t, 6> rows{};
  std::array<uint32_t, 8> kinds{};
  std::array<uint32_t, 9> lines{};
  uint32_t notDrawn = 0;       // things the census counts past kMostSymbols
  uint32_t labels = 0;         // labels drawn: monster headings, door letters
  uint32_t labelsLeftOut = 0;  // labels that would overlap a symbol or a label
  // Of the starts drawn, the deathmatch starts; the others are cooperative.
  uint32_t deathmatchStarts = 0;

  uint32_t row(census::CatalogueRow r) const { return rows[static_cast<size_t>(r)]; }
  uint32_t kind(ThingKind k) const { return kinds[static_cast<size_t>(k)]; }
  uint32_t lineCount(LineRole role) const { return lines[static_cast<size_t>(role)]; }
};

// What a picture of a change adds to the map's own: how each of its things
// is marked, things that are no longer there (drawn hollow), lines drawn
// over the map's own, and legend lines before the map's.
struct PictureOverlay {
  std::vector<SymbolMarking> markings;  // by the map's things; plain past its end
  std::vector<MapThing> formerThings;
  struct Stroke {
    MapVertex from;
    MapVertex to;
    LineStyle style;
  };
  std::vector<Stroke> strokes;
  std::vector<LegendEntry> legend;
};

// How a line is drawn: its census role, key and dash.
LineStyle styleOf(const MapGeometry& map, const MapLine& line);

// Draws the map for the subject: a grid every 128 units and its lines
// fitted to the picture, north up, the things the census counts in the
// subject's group as symbols by kind, labels where they fit, the title,
// the legend with a scale bar and the map's notes.
// The legend's layout in its column, through the canvas's own calls.
void layOutLegend(Canvas& canvas, std::span<const LegendEntry> entries);

// `overlay`: the marks of a change, none for a plain picture.
DrawnCounts drawMapPicture(Canvas& canvas, const MapGeometry& map, const PictureSubject& subject,
                           const PictureOverlay* overlay = nullptr);

}  // namespace pictures
