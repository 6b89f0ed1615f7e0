/*
 * Compares two revisions of a map section and turns the result into marks laid over a picture of
 * the newer one. changeOverlay runs matchLayout, gives each thing of the newer section a marking,
 * adds things and lines that are gone, then writes the legend from the totals it has just counted.
 * drawChangePicture hands that overlay to drawMapPicture and returns the same totals. Marks ignore
 * the skill group, but thing totals take in only what the selection and the group let through.
 */
#include "changes/change_picture.h"

#include <string>

#include "census/thing_catalogue.h"
#include "census/thing_filter.h"
#include "compare/revision_diff.h"
#include "pictures/palette.h"

namespace changes {

namespace {

using pictures::LegendEntry;
using pictures::LineStyle;
using pictures::Palette;
using pictures::SymbolMarking;

// A type without a catalogue slot is left out of the totals, though changeOverlay still marks it.
bool counted(uint16_t type, uint16_t flags, const census::ThingSelection& selection, int group) {
  return census::ThingCatalogue::slotOf(type) != nullptr &&
         census::ThingFilter::groupsFor(flags, selection).has(group);
}

LineStyle strokeStyle(pictures::Colour colour, bool dashed) {
  LineStyle style;
  style.colour = colour;
  style.dashed = dashed;
  style.width = 3;
  return style;
}

std::string things(uint32_t count) { return std::to_string(count) + (count == 1 ? " thing" : " things"); }

// The kind, number and letter are the same for each legend symbol, so the swatches differ by
// marking alone.
LegendEntry symbolEntry(SymbolMarking marking, std::string label) {
  return {LegendEntry::Swatch::symbol, {pictures::ThingKind::monster, 0, '\0', marking}, {}, std::move(label)};
}

}  // namespace

pictures::PictureOverlay changeOverlay(const compare::SectionFacts* before, const compare::SectionFacts& after,
                                       const census::ExaminationOptions& options, int group, MarkedCounts& counts) {
  const census::ThingSelection selection = census::ThingFilter::selectionFor(options);
  pictures::PictureOverlay overlay;
  // The caller's struct may hold an earlier picture's totals, and the loops below only add to it.
  counts = {};
  // Stands in for a missing older section, so that matchLayout can run without a special case.
  const compare::SectionFacts none;
  const LineStyle changed = strokeStyle(Palette::changedInk, false), removed = strokeStyle(Palette::removedInk, true);
  const compare::LayoutMatch match = compare::matchLayout(before ? *before : none, after);
  // Runs parallel to after.things: markings[i] belongs to thing i. The indices in thingsAdded then
  // overwrite their own entries.
  overlay.markings.assign(after.things.size(), SymbolMarking::unchanged);
  for (size_t i : match.thingsAdded) overlay.markings[i] = SymbolMarking::added;
  for (size_t i = 0; i < after.things.size(); ++i) {
    if (!counted(after.things[i].type, after.things[i].presence, selection, group)) continue;
    // The conditional picks a counter and the increment applies to it: of 5 counted things with 2
    // added, thingsAdded ends at 2 and thingsUnchanged at 3.
    ++(overlay.markings[i] == SymbolMarking::added ? counts.thingsAdded : counts.thingsUnchanged);
  }
  // For a new section this is skipped, so the line totals stay 0 and no stroke covers its lines.
  if (before) {
    for (size_t i : match.thingsRemoved) {
      const compare::ThingPlace& thing = before->things[i];
      // Stored before the group is tested: the overlay gets each removed thing, the total only
      // those of the group.
      overlay.formerThings.push_back({thing.x, thing.y, thing.type, thing.presence});
      if (counted(thing.type, thing.presence, selection, group)) ++counts.thingsRemoved;
    }
    // These indices point into the newer section's lines, those of linesRemoved into the older
    // one's; mixing them up would draw the wrong line or read past the end.
    for (size_t i : match.linesChanged) {
      const compare::LinePlace& line = after.lines[i];
      overlay.strokes.push_back({{line.x1, line.y1}, {line.x2, line.y2}, changed});
    }
    for (size_t i : match.linesRemoved) {
      const compare::LinePlace& line = before->lines[i];
      overlay.strokes.push_back({{line.x1, line.y1}, {line.x2, line.y2}, removed});
    }
    // Lines are counted whole, since no skill selection is applied to them.
    counts.linesChanged = static_cast<uint32_t>(match.linesChanged.size());
    counts.linesRemoved = static_cast<uint32_t>(match.linesRemoved.size());
  }

  std::vector<LegendEntry>& legend = overlay.legend;
  if (!before) {
    legend.push_back(symbolEntry(SymbolMarking::added, "New map: " + things(counts.thingsAdded)));
  } else {
    legend.push_back(symbolEntry(SymbolMarking::added, "Added: " + things(counts.thingsAdded)));
    legend.push_back(symbolEntry(SymbolMarking::removed, "Removed: " + things(counts.thingsRemoved)));
    legend.push_back(symbolEntry(SymbolMarking::unchanged, "Unchanged: " + things(counts.thingsUnchanged)));
    legend.push_back({LegendEntry::Swatch::line, {}, changed, "Lines changed or added: " + std::to_string(counts.linesChanged)});
    legend.push_back({LegendEntry::Swatch::line, {}, removed, "Lines removed: " + std::to_string(counts.linesRemoved)});
  }
  return overlay;
}

MarkedCounts drawChangePicture(pictures::Canvas& canvas, const compare::SectionFacts* before,
                               const compare::SectionFacts& after, const pictures::PictureSubject& subject) {
  MarkedCounts counts;
  const pictures::PictureOverlay overlay = changeOverlay(before, after, subject.options, subject.group, counts);
  // Used when the newer section carries no geometry; static, so one empty map serves later calls
  // too.
  static const pictures::MapGeometry kNoMap;
  drawMapPicture(canvas, after.geometry ? *after.geometry : kNoMap, subject, &overlay);
  return counts;
}

}  // namespace changes
