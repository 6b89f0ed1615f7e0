#include "pictures/map_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "census/line_census.h"
#include "census/special_kinds.h"
#include "census/thing_filter.h"
#include "pictures/palette.h"
#include "pictures/picture_texts.h"

namespace pictures {

namespace {

using census::CatalogueRow;

// The map's part of the picture; the legend has the column to its right.
constexpr double kMapLeft = 16;
constexpr double kMapTop = 78;
constexpr double kMapRight = 876;
constexpr double kMapBottom = 884;
constexpr double kMargin = 16;
// A map smaller than this (a point, a single line) is shown at this size.
constexpr double kSmallestSpan = 128;
constexpr size_t kMostNotes = 6;

// Lines are drawn plain ones first, so the census's lines lie on top.
constexpr std::array<LineRole, 7> kLineOrder = {LineRole::twoSided,   LineRole::oneSided, LineRole::crusher,
                                                LineRole::teleporter, LineRole::end,      LineRole::exit,
                                                LineRole::lockedDoor};
// Symbols are drawn with the rarest and most sought on top.
constexpr std::array<CatalogueRow, 6> kRowOrder = {CatalogueRow::other,    CatalogueRow::ammo, CatalogueRow::items,
                                                   CatalogueRow::monsters, CatalogueRow::keys, CatalogueRow::starts};

// Map units to picture pixels: the bounds fitted to the map's part, y flipped.
struct MapFrame {
  double minX = 0;
  double maxY = 0;
  double scale = 1;
  double left = 0;
  double top = 0;

  Point place(double x, double y) const { return {left + (x - minX) * scale, top + (maxY - y) * scale}; }
};

struct Bounds {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;

  void add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  bool empty() const { return minX > maxX; }
};

// A thing that the census counts in the group, and its row.
const census::CatalogueSlot* countedSlot(const MapThing& thing, const census::ThingSelection& selection, int group) {
  if (!census::ThingFilter::groupsFor(thing.flags, selection).has(group)) return nullptr;
  return census::ThingCatalogue::slotOf(thing.type);
}

// Framed on the lines and on the things counted in any chosen group, so the
// pictures of one map's skill groups lie over one another.
MapFrame frameOf(const MapGeometry& map, const census::ThingSelection& selection) {
  Bounds bounds;
  MapVertex a, b;
  for (const MapLine& line : map.lines) {
    if (!lineEnds(map, line, a, b)) continue;
    bounds.add(a.x, a.y);
    bounds.add(b.x, b.y);
  }
  for (const MapThing& thing : map.things) {
    for (int group = 1; group <= 3; ++group) {
      if (countedSlot(thing, selection, group) != nullptr) {
        bounds.add(thing.x, thing.y);
        break;
      }
    }
  }
  if (bounds.empty()) bounds.add(0, 0);
  double width = bounds.maxX - bounds.minX;
  double height = bounds.maxY - bounds.minY;
  if (width < kSmallestSpan) {
    bounds.minX -= (kSmallestSpan - width) / 2;
    width = kSmallestSpan;
  }
  if (height < kSmallestSpan) {
    bounds.maxY += (kSmallestSpan - height) / 2;
    height = kSmallestSpan;
  }
  const double roomWidth = kMapRight - kMapLeft - 2 * kMargin;
  const double roomHeight = kMapBottom - kMapTop - 2 * kMargin;
  MapFrame frame;
  frame.scale = std::min(roomWidth / width, roomHeight / height);
  frame.minX = bounds.minX;
  frame.maxY = bounds.maxY;
  frame.left = kMapLeft + kMargin + (roomWidth - width * frame.scale) / 2;
  frame.top = kMapTop + kMargin + (roomHeight - height * frame.scale) / 2;
  return frame;
}

LineRole roleOf(const MapLine& line, int& key) {
  key = 0;
  if (line.special >= 0 && line.special <= 255) {
    switch (census::lineKindOf(static_cast<uint8_t>(line.special))) {
      case census::LineKind::exit:
        return LineRole::exit;
      case census::LineKind::end:
        return LineRole::end;
      case census::LineKind::crusher:
        return LineRole::crusher;
      case census::LineKind::teleporter:
        return LineRole::teleporter;
      case census::LineKind::lockedDoor:
        // A door naming no key counts nowhere in the census: drawn as a plain line.
        key = census::lockedKeyOf(static_cast<uint8_t>(std::clamp(line.args[3], 0, 255)));
        if (key != 0) return LineRole::lockedDoor;
        break;
      case census::LineKind::none:
        break;
    }
  }
  return isTwoSided(line) ? LineRole::twoSided : LineRole::oneSided;
}

void drawLines(Canvas& canvas, const MapGeometry& map, const MapFrame& frame, DrawnCounts& drawn) {
  std::array<std::vector<size_t>, 7> byRole;
  for (size_t i = 0; i < map.lines.size(); ++i) {
    int key = 0;
    byRole[static_cast<size_t>(roleOf(map.lines[i], key))].push_back(i);
  }
  struct Letter {
    Point at;
    int key;
  };
  std::vector<Letter> letters;
  MapVertex a, b;
  for (LineRole role : kLineOrder) {
    for (size_t i : byRole[static_cast<size_t>(role)]) {
      const MapLine& line = map.lines[i];
      if (!lineEnds(map, line, a, b)) continue;
      LineStyle style = styleOf(map, line);
      Point from = frame.place(a.x, a.y);
      Point to = frame.place(b.x, b.y);
      canvas.line(from, to, style);
      ++drawn.lines[static_cast<size_t>(role)];
      if (role == LineRole::lockedDoor) {
        // The letter sits off the line's middle, on the side its normal points to.
        double dx = to.x - from.x;
        double dy = to.y - from.y;
        double length = std::hypot(dx, dy);
        Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        if (length > 0) {
          middle.x += -dy / length * 10;
          middle.y += dx / length * 10;
        }
        letters.push_back({{middle.x - 4, middle.y + 5}, style.key});
      }
    }
  }
  for (const Letter& letter : letters) {
    canvas.text(letter.at, census::keyText(letter.key).substr(1), TextRole::keyLetter,
                Palette::keyColour(letter.key));
  }
}

void drawThings(Canvas& canvas, const MapGeometry& map, const MapFrame& frame, const census::ThingSelection& selection,
                int group, DrawnCounts& drawn) {
  std::array<std::vector<Point>, 6> byRow;
  for (const MapThing& thing : map.things) {
    if (const census::CatalogueSlot* slot = countedSlot(thing, selection, group)) {
      byRow[static_cast<size_t>(slot->row)].push_back(frame.place(thing.x, thing.y));
      if (census::isDeathmatchStart(*slot)) ++drawn.deathmatchStarts;
    }
  }
  for (CatalogueRow row : kRowOrder) {
    for (Point at : byRow[static_cast<size_t>(row)]) canvas.symbol(at, row);
    drawn.rows[static_cast<size_t>(row)] = static_cast<uint32_t>(byRow[static_cast<size_t>(row)].size());
  }
}

std::string counted(std::string label, uint32_t count) { return label + " " + std::to_string(count); }

void drawLegend(Canvas& canvas, const DrawnCounts& drawn) {
  std::vector<LegendEntry> entries;
  for (CatalogueRow row : census::kCatalogueRows) {
    if (row == CatalogueRow::starts) {
      // Told apart as the census counts them: a game is played with one kind or the other.
      const uint32_t coop = drawn.row(row) - drawn.deathmatchStarts;
      entries.push_back({row, {}, "Starts: " + std::to_string(coop) + " coop, " +
                                      std::to_string(drawn.deathmatchStarts) + " deathmatch"});
      continue;
    }
    entries.push_back({row, {}, counted(std::string(rowName(row)), drawn.row(row))});
  }
  auto lineEntry = [&](LineRole role, int key, bool dashed, std::string label) {
    entries.push_back({std::nullopt, Palette::lineStyle(role, key, dashed), std::move(label)});
  };
  lineEntry(LineRole::oneSided, 0, false, "Wall (one-sided)");
  lineEntry(LineRole::twoSided, 0, false, "Two-sided line");
  lineEntry(LineRole::exit, 0, false,
            counted("Exits and ends", drawn.lineCount(LineRole::exit) + drawn.lineCount(LineRole::end)));
  lineEntry(LineRole::teleporter, 0, false, counted("Teleporters", drawn.lineCount(LineRole::teleporter)));
  lineEntry(LineRole::crusher, 0, false, counted("Crushers", drawn.lineCount(LineRole::crusher)));
  lineEntry(LineRole::lockedDoor, 1, false,
            counted("Locked doors (key letter)", drawn.lineCount(LineRole::lockedDoor)));
  lineEntry(LineRole::oneSided, 0, true, "Beside a moving floor");
  canvas.legend(entries);
}

void drawTitle(Canvas& canvas, const PictureSubject& subject) {
  canvas.text({16, 30}, printableText(subject.wadName + "  " + subject.mapName), TextRole::title, Palette::ink);
  canvas.text({16, 56}, optionsText(subject.options) + "  -  " + skillText(subject.options, subject.group),
              TextRole::subtitle, Palette::ink);
}

void drawNotes(Canvas& canvas, const MapGeometry& map) {
  size_t shown = std::min(map.notes.size(), kMostNotes);
  size_t textLines = shown + (map.notes.size() > shown ? 1 : 0);
  // Bottom left of the map's part, the last line on its lower edge.
  double y = kMapBottom - 6 - 18.0 * static_cast<double>(textLines - 1);
  for (size_t i = 0; i < shown; ++i, y += 18) {
    canvas.text({kMapLeft + 4, y}, printableText(map.notes[i]), TextRole::note, Palette::noteInk);
  }
  if (map.notes.size() > shown) {
    canvas.text({kMapLeft + 4, y}, "... and " + std::to_string(map.notes.size() - shown) + " more", TextRole::note,
                Palette::noteInk);
  }
}

}  // namespace

LineStyle styleOf(const MapGeometry& map, const MapLine& line) {
  int key = 0;
  LineRole role = roleOf(line, key);
  return Palette::lineStyle(role, key, bordersMover(map, line));
}

DrawnCounts drawMapPicture(Canvas& canvas, const MapGeometry& map, const PictureSubject& subject) {
  const census::ThingSelection selection = census::ThingFilter::selectionFor(subject.options);
  const MapFrame frame = frameOf(map, selection);
  DrawnCounts drawn;
  drawLines(canvas, map, frame, drawn);
  drawThings(canvas, map, frame, selection, subject.group, drawn);
  drawTitle(canvas, subject);
  drawLegend(canvas, drawn);
  if (!map.notes.empty()) drawNotes(canvas, map);
  return drawn;
}

}  // namespace pictures
