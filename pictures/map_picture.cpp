#include "pictures/map_picture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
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
constexpr double kLegendLeft = 900;
constexpr double kLegendTop = 96;
// A map smaller than this (a point, a single line) is shown at this size.
constexpr double kSmallestSpan = 128;
constexpr size_t kMostNotes = 6;

// Lines are drawn plain ones first, so the census's lines lie on top.
constexpr std::array<LineRole, 7> kLineOrder = {LineRole::twoSided,   LineRole::oneSided, LineRole::crusher,
                                                LineRole::teleporter, LineRole::end,      LineRole::exit,
                                                LineRole::lockedDoor};

// Map units to picture pixels: the bounds fitted to the map's part, y flipped.
struct MapFrame {
  double minX = 0;
  double maxY = 0;
  double scale = 1;
  double left = 0;
  double top = 0;
  double mapTop = kMapTop;  // the map's part begins below the title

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
MapFrame frameOf(const MapGeometry& map, const census::ThingSelection& selection, double mapTop,
                 const PictureOverlay* overlay) {
  Bounds bounds;
  MapVertex a, b;
  for (const MapLine& line : map.lines) {
    if (!lineEnds(map, line, a, b)) continue;
    bounds.add(a.x, a.y);
    bounds.add(b.x, b.y);
  }
  auto addThings = [&](const std::vector<MapThing>& things) {
    for (const MapThing& thing : things) {
      for (int group = 1; group <= 3; ++group) {
        if (countedSlot(thing, selection, group) != nullptr) {
          bounds.add(thing.x, thing.y);
          break;
        }
      }
    }
  };
  addThings(map.things);
  if (overlay) {
    addThings(overlay->formerThings);
    for (const PictureOverlay::Stroke& stroke : overlay->strokes) {
      bounds.add(stroke.from.x, stroke.from.y);
      bounds.add(stroke.to.x, stroke.to.y);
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
  const double roomHeight = kMapBottom - mapTop - 2 * kMargin;
  MapFrame frame;
  frame.scale = std::min(roomWidth / width, roomHeight / height);
  frame.minX = bounds.minX;
  frame.maxY = bounds.maxY;
  frame.left = kMapLeft + kMargin + (roomWidth - width * frame.scale) / 2;
  frame.top = mapTop + kMargin + (roomHeight - height * frame.scale) / 2;
  frame.mapTop = mapTop;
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

// A box on the picture in pixels.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;

  // Grown by a fifth of its size, half on each side: what must stay clear.
  Box withMargin() const {
    const double dx = (right - left) * 0.1;
    const double dy = (bottom - top) * 0.1;
    return {left - dx, top - dy, right + dx, bottom + dy};
  }
};

// How many symbols and labels cover each cell of a coarse grid over the
// picture: a box is tested against the cells it touches, so labelling is
// linear in the things however close they lie. Cells are rounded outwards,
// which errs on leaving a label out.
class Occupancy {
 public:
  void add(const Box& box) {
    // Made at the first box: most pictures of small maps, and most fuzzed ones, have none.
    if (!counts_) counts_.reset(new uint16_t[kColumns * kRows]());
    forCells(box, [&](size_t cell) {
      if (counts_[cell] < 0xFFFF) ++counts_[cell];
    });
  }
  // Whether anything but `own` (a box added before, or nothing) lies in `box`.
  bool taken(const Box& box, const Box* own) const {
    if (!counts_) return false;
    int ownLeft = 1, ownTop = 1, ownRight = 0, ownBottom = 0;
    if (own != nullptr) cellRange(*own, ownLeft, ownTop, ownRight, ownBottom);
    int left, top, right, bottom;
    cellRange(box, left, top, right, bottom);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        int count = counts_[static_cast<size_t>(y) * kColumns + static_cast<size_t>(x)];
        if (x >= ownLeft && x <= ownRight && y >= ownTop && y <= ownBottom) --count;
        if (count > 0) return true;
      }
    }
    return false;
  }

 private:
  static constexpr double kCell = 4;
  static constexpr size_t kColumns = static_cast<size_t>(kPictureWidth / kCell) + 1;
  static constexpr size_t kRows = static_cast<size_t>(kPictureHeight / kCell) + 1;

  static int cellOf(double v, size_t count) {
    return static_cast<int>(std::clamp(std::floor(v / kCell), 0.0, static_cast<double>(count - 1)));
  }
  static void cellRange(const Box& box, int& left, int& top, int& right, int& bottom) {
    left = cellOf(box.left, kColumns);
    right = cellOf(box.right, kColumns);
    top = cellOf(box.top, kRows);
    bottom = cellOf(box.bottom, kRows);
  }
  template <typename F>
  void forCells(const Box& box, F&& f) {
    int left, top, right, bottom;
    cellRange(box, left, top, right, bottom);
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) f(static_cast<size_t>(y) * kColumns + static_cast<size_t>(x));
    }
  }

  std::unique_ptr<uint16_t[]> counts_;
};

Box symbolBox(Point at, ThingKind kind) {
  const double half = Palette::shapeOf(kind).half;
  return {at.x - half, at.y - half, at.x + half, at.y + half};
}

// The box of a text whose base line begins at `at`.
Box textBox(Point at, std::string_view text, TextRole role) {
  const double size = fontSize(role);
  return {at.x, at.y - 0.8 * size, at.x + textWidth(text, role), at.y + 0.25 * size};
}

// A label waiting for its place: drawn only where it and, for a monster,
// its symbol stand clear of every other symbol and label.
struct Label {
  Point at;
  std::string text;
  TextRole role;
  Colour colour;
  std::optional<Box> symbol;
};

void placeLabels(Canvas& canvas, Occupancy& occupancy, const std::vector<Label>& labels, DrawnCounts& drawn) {
  for (const Label& label : labels) {
    const Box box = textBox(label.at, label.text, label.role);
    // The label's own symbol shares its cells, not its place.
    const Box* own = label.symbol ? &*label.symbol : nullptr;
    bool clear = !occupancy.taken(box.withMargin(), own);
    if (clear && label.symbol) clear = !occupancy.taken(label.symbol->withMargin(), &*label.symbol);
    if (!clear) {
      ++drawn.labelsLeftOut;
      continue;
    }
    occupancy.add(box);
    canvas.text(label.at, label.text, label.role, label.colour);
    ++drawn.labels;
  }
}

// The grid's step in map units: 128, doubled until the lines lie apart.
double gridStep(const MapFrame& frame) {
  double step = 128;
  while (step * frame.scale < 6) step *= 2;
  return step;
}

void drawGrid(Canvas& canvas, const MapFrame& frame, double step) {
  const LineStyle style = Palette::lineStyle(LineRole::grid, 0, false);
  const double unitsLeft = frame.minX + (kMapLeft - frame.left) / frame.scale;
  const double unitsRight = frame.minX + (kMapRight - frame.left) / frame.scale;
  const double unitsTop = frame.maxY - (frame.mapTop - frame.top) / frame.scale;
  const double unitsBottom = frame.maxY - (kMapBottom - frame.top) / frame.scale;
  for (double x = std::ceil(unitsLeft / step) * step; x <= unitsRight; x += step) {
    const double px = frame.place(x, 0).x;
    canvas.line({px, frame.mapTop}, {px, kMapBottom}, style);
  }
  for (double y = std::ceil(unitsBottom / step) * step; y <= unitsTop; y += step) {
    const double py = frame.place(0, y).y;
    canvas.line({kMapLeft, py}, {kMapRight, py}, style);
  }
}

// A bar of a round length in map units, at most 160 pixels long.
void drawScale(Canvas& canvas, const MapFrame& frame) {
  double length = 1;
  for (double base = 1; base * frame.scale <= 160 && base < 1e9; base *= 10) {
    for (double factor : {1.0, 2.0, 5.0}) {
      if (base * factor * frame.scale <= 160) length = base * factor;
    }
  }
  const LineStyle style = Palette::lineStyle(LineRole::scale, 0, false);
  const double left = kLegendLeft;
  const double right = left + length * frame.scale;
  const double y = kMapBottom - 4;
  canvas.line({left, y}, {right, y}, style);
  canvas.line({left, y - 5}, {left, y + 1}, style);
  canvas.line({right, y - 5}, {right, y + 1}, style);
  canvas.text({left, y - 9}, std::to_string(static_cast<int64_t>(length)) + " map units", TextRole::scale,
              Palette::ink);
}

void drawLines(Canvas& canvas, const MapGeometry& map, const MapFrame& frame, DrawnCounts& drawn,
               std::vector<Label>& letters) {
  std::array<std::vector<uint32_t>, 7> byRole;
  for (size_t i = 0; i < map.lines.size(); ++i) {
    int key = 0;
    byRole[static_cast<size_t>(roleOf(map.lines[i], key))].push_back(static_cast<uint32_t>(i));
  }
  MapVertex a, b;
  for (LineRole role : kLineOrder) {
    for (uint32_t i : byRole[static_cast<size_t>(role)]) {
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
        letters.push_back({{middle.x - 4, middle.y + 5}, std::string(census::keyText(style.key).substr(1)), TextRole::keyLetter,
                           Palette::keyColour(style.key), std::nullopt});
      }
    }
  }
}

ThingSymbol symbolOf(const census::CatalogueSlot& slot) {
  ThingSymbol symbol{kindOf(slot), 0, '\0'};
  if (symbol.kind == ThingKind::start) symbol.mark = slot.heading.size() == 1 ? slot.heading[0] : 'D';
  if (symbol.kind == ThingKind::key) {
    symbol.key = slot.position;
    symbol.mark = slot.heading[0];
  }
  return symbol;
}

// Which kinds keep their symbols first when a map has more things than a
// picture draws, and the order they are drawn in: the common ones below.
constexpr std::array<ThingKind, 8> kKeptFirst = {ThingKind::start,  ThingKind::key,    ThingKind::artifact,
                                                 ThingKind::armor,  ThingKind::health, ThingKind::weapon,
                                                 ThingKind::mana,   ThingKind::monster};
constexpr std::array<ThingKind, 8> kDrawOrder = {ThingKind::monster, ThingKind::mana,  ThingKind::weapon,
                                                 ThingKind::health,  ThingKind::armor, ThingKind::artifact,
                                                 ThingKind::key,     ThingKind::start};

struct Placed {
  Point at;
  const census::CatalogueSlot* slot;
  SymbolMarking marking = SymbolMarking::plain;
};

void drawThings(Canvas& canvas, const MapGeometry& map, const MapFrame& frame, const census::ThingSelection& selection,
                int group, DrawnCounts& drawn, Occupancy& occupancy, std::vector<Label>& labels,
                std::array<bool, 12>& keys, const PictureOverlay* overlay) {
  std::array<std::vector<Placed>, 8> byKind;
  for (size_t i = 0; i < map.things.size(); ++i) {
    const MapThing& thing = map.things[i];
    if (const census::CatalogueSlot* slot = countedSlot(thing, selection, group)) {
      ++drawn.rows[static_cast<size_t>(slot->row)];
      const SymbolMarking marking =
          overlay && i < overlay->markings.size() ? overlay->markings[i] : SymbolMarking::plain;
      byKind[static_cast<size_t>(kindOf(*slot))].push_back({frame.place(thing.x, thing.y), slot, marking});
    }
  }
  // Things no longer there are drawn over the others, hollow, within the
  // same bound, and are no part of the map's counts.
  std::vector<Placed> former;
  if (overlay) {
    for (const MapThing& thing : overlay->formerThings) {
      if (const census::CatalogueSlot* slot = countedSlot(thing, selection, group)) {
        former.push_back({frame.place(thing.x, thing.y), slot, SymbolMarking::removed});
      }
    }
  }
  size_t room = kMostSymbols;
  for (ThingKind kind : kKeptFirst) {
    std::vector<Placed>& placed = byKind[static_cast<size_t>(kind)];
    if (placed.size() > room) {
      drawn.notDrawn += static_cast<uint32_t>(placed.size() - room);
      placed.resize(room);
    }
    room -= placed.size();
    drawn.kinds[static_cast<size_t>(kind)] = static_cast<uint32_t>(placed.size());
  }
  if (former.size() > room) {
    drawn.notDrawn += static_cast<uint32_t>(former.size() - room);
    former.resize(room);
  }
  for (const std::vector<Placed>& placed : byKind) {
    for (const Placed& p : placed) occupancy.add(symbolBox(p.at, kindOf(*p.slot)));
  }
  for (const Placed& p : former) occupancy.add(symbolBox(p.at, kindOf(*p.slot)));
  for (ThingKind kind : kDrawOrder) {
    for (const Placed& p : byKind[static_cast<size_t>(kind)]) {
      ThingSymbol symbol = symbolOf(*p.slot);
      symbol.marking = p.marking;
      canvas.symbol(p.at, symbol);
      if (census::isDeathmatchStart(*p.slot)) ++drawn.deathmatchStarts;
      if (kind == ThingKind::key) keys[static_cast<size_t>(symbol.key)] = true;
      if (kind == ThingKind::monster) {
        const Box box = symbolBox(p.at, kind);
        const double size = fontSize(TextRole::label);
        labels.push_back({{box.right + 3, p.at.y + 0.35 * size}, std::string(p.slot->heading), TextRole::label,
                          Palette::ink, box});
      }
    }
  }
  for (const Placed& p : former) {
    ThingSymbol symbol = symbolOf(*p.slot);
    symbol.marking = SymbolMarking::removed;
    canvas.symbol(p.at, symbol);
  }
}

void drawStrokes(Canvas& canvas, const MapFrame& frame, const PictureOverlay& overlay) {
  for (const PictureOverlay::Stroke& stroke : overlay.strokes) {
    canvas.line(frame.place(stroke.from.x, stroke.from.y), frame.place(stroke.to.x, stroke.to.y), stroke.style);
  }
}

std::string counted(std::string label, uint32_t count) { return label + " " + std::to_string(count); }

void drawLegend(Canvas& canvas, const MapGeometry& map, const DrawnCounts& drawn, const std::array<bool, 12>& keys,
                double gridStepUnits, const PictureOverlay* overlay) {
  std::vector<LegendEntry> entries;
  if (overlay) entries = overlay->legend;
  auto symbolEntry = [&](ThingSymbol symbol, std::string label) {
    entries.push_back({LegendEntry::Swatch::symbol, symbol, {}, std::move(label)});
  };
  auto lineEntry = [&](LineRole role, int key, bool dashed, std::string label) {
    entries.push_back({LegendEntry::Swatch::line, {}, Palette::lineStyle(role, key, dashed), std::move(label)});
  };
  auto wordsEntry = [&](std::string label) { entries.push_back({LegendEntry::Swatch::none, {}, {}, std::move(label)}); };
  for (ThingKind kind : kThingKinds) {
    if (kind == ThingKind::start) {
      // Told apart as the census counts them: a game is played with one kind or the other.
      const uint32_t starts = drawn.kind(kind);
      symbolEntry({kind, 0, '1'}, "Starts: " + std::to_string(starts - drawn.deathmatchStarts) + " coop, " +
                                      std::to_string(drawn.deathmatchStarts) + " deathmatch");
      continue;
    }
    if (kind != ThingKind::key) {
      symbolEntry({kind, 0, '\0'}, counted(std::string(kindName(kind)), drawn.kind(kind)));
      continue;
    }
    bool any = false;
    for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(CatalogueRow::keys)) {
      if (!keys[static_cast<size_t>(slot.position)]) continue;
      any = true;
      symbolEntry(symbolOf(slot), "Key " + std::string(slot.heading));
    }
    if (!any) wordsEntry("Keys 0");
  }
  if (drawn.deathmatchStarts > 0) symbolEntry({ThingKind::start, 0, 'D'}, "Deathmatch start");
  lineEntry(LineRole::oneSided, 0, false, "Wall (one-sided)");
  lineEntry(LineRole::twoSided, 0, false, "Two-sided line");
  lineEntry(LineRole::exit, 0, false,
            counted("Exits and ends", drawn.lineCount(LineRole::exit) + drawn.lineCount(LineRole::end)));
  lineEntry(LineRole::teleporter, 0, false, counted("Teleporters", drawn.lineCount(LineRole::teleporter)));
  lineEntry(LineRole::crusher, 0, false, counted("Crushers", drawn.lineCount(LineRole::crusher)));
  // One swatch per key that locks a door, in the key's colour as drawn.
  std::array<uint32_t, 12> doors{};
  for (const MapLine& line : map.lines) {
    int key = 0;
    if (roleOf(line, key) == LineRole::lockedDoor && key > 0 && key < 12) ++doors[static_cast<size_t>(key)];
  }
  bool anyDoor = false;
  for (int key = 1; key < 12; ++key) {
    if (doors[static_cast<size_t>(key)] == 0) continue;
    anyDoor = true;
    lineEntry(LineRole::lockedDoor, key, false,
              counted("Locked door" + std::string(census::keyText(key)), doors[static_cast<size_t>(key)]));
  }
  if (!anyDoor) wordsEntry("Locked doors 0");
  lineEntry(LineRole::oneSided, 0, true, "Beside a moving floor");
  lineEntry(LineRole::grid, 0, false, "Grid " + std::to_string(static_cast<int64_t>(gridStepUnits)) + " map units");
  if (drawn.notDrawn > 0) {
    wordsEntry(std::to_string(drawn.notDrawn) + (drawn.notDrawn == 1 ? " thing" : " things") + " not drawn");
  }
  if (drawn.labelsLeftOut > 0) {
    wordsEntry(std::to_string(drawn.labelsLeftOut) + (drawn.labelsLeftOut == 1 ? " label" : " labels") + " left out");
  }
  canvas.legend(entries);
}

struct TitleLine {
  double y;
  std::string text;
  TextRole role;
};

// The title and subtitle, wrapped rather than cut at the picture's edge: a
// line takes the picture's width above the legend and the map's width beside
// it, breaking after a blank, slash, colon, dot, dash or underscore where it
// can. The lines put together are the whole text.
std::vector<TitleLine> titleLines(const PictureSubject& subject) {
  constexpr double kBesideLegend = 84;  // base lines below this would run into the legend
  constexpr size_t kMostLines = 8;
  std::vector<TitleLine> lines;
  double y = 30;
  auto wrap = [&](const std::string& text, TextRole role, double step) {
    size_t begin = 0;
    while (begin < text.size()) {
      const double room = (y < kBesideLegend ? kPictureWidth : kMapRight) - 2 * kMapLeft;
      size_t end = begin + 1;
      size_t lastBreak = std::string::npos;
      while (end < text.size() && textWidth(std::string_view(text).substr(begin, end + 1 - begin), role) <= room) {
        ++end;
        if (std::string_view(" /:.-_").find(text[end - 1]) != std::string_view::npos) lastBreak = end;
      }
      if (end < text.size() && lastBreak != std::string::npos) end = lastBreak;
      if (lines.size() + 1 == kMostLines) end = text.size();  // too long to wrap further: the rest runs on
      lines.push_back({y, text.substr(begin, end - begin), role});
      begin = end;
      y += step;
    }
  };
  wrap(printableText(subject.wadName + "  " + subject.mapName), TextRole::title, 24);
  y += 2;
  // The subtitle is our own text, under 1000 px in the named font even with
  // every class: the picture's full width holds it on one line, where the
  // estimate, safe for any name from a file, would wrap it and move the map.
  std::string subtitle = optionsText(subject.options) + "  -  " + skillText(subject.options, subject.group);
  if (y < kBesideLegend) {
    lines.push_back({y, std::move(subtitle), TextRole::subtitle});
  } else {
    wrap(subtitle, TextRole::subtitle, 18);
  }
  return lines;
}

// Where the map's part begins below the title's lines.
double mapTopBelow(std::span<const TitleLine> lines) {
  return lines.empty() ? kMapTop : std::max(kMapTop, lines.back().y + 22);
}

void drawTitle(Canvas& canvas, std::span<const TitleLine> lines) {
  for (const TitleLine& line : lines) canvas.text({16, line.y}, line.text, line.role, Palette::ink);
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

void layOutLegend(Canvas& canvas, std::span<const LegendEntry> entries) {
  // Closer together when there are many, so that all stay above the scale bar.
  const double bottom = kMapBottom - 40;
  const double step = std::min(22.0, (bottom - kLegendTop) / std::max<double>(1, static_cast<double>(entries.size())));
  double y = kLegendTop;
  for (const LegendEntry& entry : entries) {
    switch (entry.swatch) {
      case LegendEntry::Swatch::symbol:
        canvas.symbol({kLegendLeft + 11, y - 5}, entry.symbol);
        break;
      case LegendEntry::Swatch::line:
        canvas.line({kLegendLeft, y - 5}, {kLegendLeft + 22, y - 5}, entry.line);
        break;
      case LegendEntry::Swatch::none:
        break;
    }
    canvas.text({kLegendLeft + 32, y}, entry.label, TextRole::note, Palette::ink);
    y += step;
  }
}

void Canvas::legend(std::span<const LegendEntry> entries) { layOutLegend(*this, entries); }

DrawnCounts drawMapPicture(Canvas& canvas, const MapGeometry& map, const PictureSubject& subject,
                           const PictureOverlay* overlay) {
  const census::ThingSelection selection = census::ThingFilter::selectionFor(subject.options);
  const std::vector<TitleLine> title = titleLines(subject);
  const MapFrame frame = frameOf(map, selection, mapTopBelow(title), overlay);
  DrawnCounts drawn;
  const double step = gridStep(frame);
  drawGrid(canvas, frame, step);
  std::vector<Label> labels;
  drawLines(canvas, map, frame, drawn, labels);
  if (overlay) drawStrokes(canvas, frame, *overlay);
  Occupancy occupancy;
  std::array<bool, 12> keys{};
  drawThings(canvas, map, frame, selection, subject.group, drawn, occupancy, labels, keys, overlay);
  // Door letters first: they tell which key opens, a heading only repeats the symbol.
  placeLabels(canvas, occupancy, labels, drawn);
  drawTitle(canvas, title);
  drawLegend(canvas, map, drawn, keys, step, overlay);
  drawScale(canvas, frame);
  if (!map.notes.empty()) drawNotes(canvas, map);
  return drawn;
}

}  // namespace pictures
