/*
 * Turns two revisions into one flat list of changes. compareRevisions pairs their sections by key
 * and walks NEW's order, adding an entry for a section found on one side only and leaving a pair
 * to compareSections, which goes through the rows of the value table and then the layout. The
 * layout rests on matchLayout, which sorts both sides and merges them in one pass;
 * layoutDifference keeps only its counts. The pointers and indices used on the way refer into the
 * caller's sections, which must not change during a call.
 */
#include "compare/revision_diff.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "census/skill_groups.h"

namespace compare {

namespace {

using SectionKey = std::tuple<std::string, std::string, int>;

// With byWad false the WAD part is the same in every key, so two single WADs under different names
// still pair by marker and section.
SectionKey keyOf(const SectionFacts& facts, bool byWad) {
  return {byWad ? facts.wad : std::string(), facts.marker, facts.section};
}

// The things, by index, in the order of their places.
std::vector<size_t> thingOrder(const std::vector<ThingPlace>& things) {
  std::vector<size_t> order(things.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so things alike keep their index order and the later ones are reported: of 0, 1 and 2
  // alike against two, 0 and 1 find partners and 2 is missing.
  std::stable_sort(order.begin(), order.end(), [&things](size_t a, size_t b) { return things[a] < things[b]; });
  return order;
}

// The things of `these` that `others` lacks, counted as a multiset: of three
// alike against two, one is missing.
std::vector<size_t> thingsMissingFrom(const std::vector<ThingPlace>& these, const std::vector<ThingPlace>& others) {
  const std::vector<size_t> a = thingOrder(these), b = thingOrder(others);
  std::vector<size_t> missing;
  size_t i = 0, j = 0;
  while (i < a.size()) {
    // The end of b is tested first, since b[j] would be out of range there. When this thing sorts
    // before the smallest one left in b, no later one can equal it.
    if (j == b.size() || these[a[i]] < others[b[j]]) {
      missing.push_back(a[i++]);
    } else if (others[b[j]] < these[a[i]]) {
      ++j;
    } else {
      ++i, ++j;
    }
  }
  std::sort(missing.begin(), missing.end());
  return missing;
}

using Corners = std::tuple<double, double, double, double>;

// The direction counts: a line with its two ends swapped has other corners and does not pair with
// its former self.
Corners cornersOf(const LinePlace& line) { return {line.x1, line.y1, line.x2, line.y2}; }

// The lines by their corners, those between the same corners in lump order.
std::vector<const LinePlace*> linesByCorners(const std::vector<LinePlace>& lines) {
  // Points into `lines`, because matchLayout gets an index back by subtracting the start of the
  // vector.
  std::vector<const LinePlace*> sorted;
  sorted.reserve(lines.size());
  for (const LinePlace& line : lines) sorted.push_back(&line);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const LinePlace* a, const LinePlace* b) { return cornersOf(*a) < cornersOf(*b); });
  return sorted;
}

// A TEXTMAP's line gives here only its special and fourth argument (a locked
// door's key), so a map in that form, on either side, is judged by those.
bool sameLine(const LinePlace& a, const LinePlace& b, bool textmap) {
  if (textmap) return a.special == b.special && a.args[3] == b.args[3];
  return a.special == b.special && a.args == b.args && a.flags == b.flags;
}

Change sectionChange(ChangeKind kind, const SectionFacts& facts) {
  Change change;
  change.kind = kind;
  change.wad = facts.wad;
  change.marker = facts.marker;
  change.section = facts.section;
  return change;
}

void compareSections(const SectionFacts& before, const SectionFacts& after, std::vector<Change>& changes) {
  census::SkillGroups chosen = census::SkillGroups::chosenBy(after.options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (!chosen.has(group)) continue;
    for (const GroupRow& row : groupRows()) {
      Value old = row.value(before, group), now = row.value(after, group);
      if (old == now) continue;
      Change change = sectionChange(ChangeKind::change, after);
      change.group = group;
      change.field = row.field;
      change.label = row.label;
      change.before = std::move(old);
      change.after = std::move(now);
      changes.push_back(std::move(change));
    }
  }
  // Levels are paired by number: both sides were counted for the same skill choice.
  for (const balance::LevelFigures& now : after.levels) {
    auto old = std::find_if(before.levels.begin(), before.levels.end(),
                            [&now](const balance::LevelFigures& f) { return f.level == now.level; });
    if (old == before.levels.end()) continue;
    for (const LevelRow& row : levelRows()) {
      if ((*old).*row.value == now.*row.value) continue;
      Change change = sectionChange(ChangeKind::change, after);
      change.level = now.level;
      change.field = row.field;
      change.label = row.label;
      change.before = (*old).*row.value;
      change.after = now.*row.value;
      changes.push_back(std::move(change));
    }
  }
  for (const SectionRow& row : sectionRows()) {
    Value old = row.value(before), now = row.value(after);
    // Values of different kinds are never equal, so a section that goes from no value to a count
    // of 0 gives a change.
    if (old == now) continue;
    Change change = sectionChange(ChangeKind::change, after);
    change.field = row.field;
    change.label = row.label;
    change.before = std::move(old);
    change.after = std::move(now);
    change.named = row.named;
    changes.push_back(std::move(change));
  }
  LayoutDifference layout = layoutDifference(before, after);
  if (layout.any()) {
    Change change = sectionChange(ChangeKind::layout, after);
    change.thingsAdded = layout.thingsAdded;
    change.thingsRemoved = layout.thingsRemoved;
    change.linesChanged = layout.linesChanged;
    changes.push_back(std::move(change));
  }
}

}  // namespace

// The sorted lines of both sides are merged like the things. With corners A, A, B before and A, B,
// B after, the first A and the first B pair up, the second A is removed and the second B is listed
// in linesChanged as added.
LayoutMatch matchLayout(const SectionFacts& before, const SectionFacts& after) {
  LayoutMatch match;
  match.thingsAdded = thingsMissingFrom(after.things, before.things);
  match.thingsRemoved = thingsMissingFrom(before.things, after.things);
  const bool textmap = before.textmap || after.textmap;
  // Lines between the same corners are paired in their order in the lump;
  // one left without a partner was added or removed.
  std::vector<const LinePlace*> old = linesByCorners(before.lines), now = linesByCorners(after.lines);
  auto oldIndex = [&](size_t i) { return static_cast<size_t>(old[i] - before.lines.data()); };
  auto newIndex = [&](size_t j) { return static_cast<size_t>(now[j] - after.lines.data()); };
  size_t i = 0, j = 0;
  while (i < old.size() && j < now.size()) {
    const Corners a = cornersOf(*old[i]), b = cornersOf(*now[j]);
    if (a < b) {
      match.linesRemoved.push_back(oldIndex(i++));
    } else if (b < a) {
      match.linesChanged.push_back(newIndex(j++));
    } else {
      if (!sameLine(*old[i], *now[j], textmap)) match.linesChanged.push_back(newIndex(j));
      ++i, ++j;
    }
  }
  for (; i < old.size(); ++i) match.linesRemoved.push_back(oldIndex(i));
  for (; j < now.size(); ++j) match.linesChanged.push_back(newIndex(j));
  std::sort(match.linesChanged.begin(), match.linesChanged.end());
  std::sort(match.linesRemoved.begin(), match.linesRemoved.end());
  return match;
}

LayoutDifference layoutDifference(const SectionFacts& before, const SectionFacts& after) {
  const LayoutMatch match = matchLayout(before, after);
  LayoutDifference difference;
  difference.thingsAdded = static_cast<uint32_t>(match.thingsAdded.size());
  difference.thingsRemoved = static_cast<uint32_t>(match.thingsRemoved.size());
  // A line moved to corners of its own counts as two: removed at the old place, added at the new.
  difference.linesChanged = static_cast<uint32_t>(match.linesChanged.size() + match.linesRemoved.size());
  return difference;
}

std::vector<Change> compareRevisions(const Revision& before, const Revision& after) {
  const bool byWad = !(before.singleWad && after.singleWad);
  std::map<SectionKey, size_t> oldIndex;
  // emplace keeps the first index of a repeated key, so a later OLD section with that key finds no
  // partner and is told as removed.
  for (size_t i = 0; i < before.sections.size(); ++i) oldIndex.emplace(keyOf(before.sections[i], byWad), i);
  // NEW's partner of each OLD section, when it has one.
  std::vector<std::optional<size_t>> partner(before.sections.size());
  std::vector<bool> added(after.sections.size(), true);
  for (size_t i = 0; i < after.sections.size(); ++i) {
    auto found = oldIndex.find(keyOf(after.sections[i], byWad));
    // A repeated key in NEW finds the partner taken and stays added. The test is whether an index
    // is held, so a partner at index 0 counts too.
    if (found == oldIndex.end() || partner[found->second]) continue;
    partner[found->second] = i;
    added[i] = false;
  }
  // The inverse of partner, filled for exactly the sections whose added flag was cleared; the
  // dereference in the loop below relies on that.
  std::vector<std::optional<size_t>> oldOf(after.sections.size());
  for (size_t j = 0; j < partner.size(); ++j) {
    if (partner[j]) oldOf[*partner[j]] = j;
  }
  // A removed section is told where it stood: after the partner of the last
  // section before it in OLD that stayed, or first.
  std::vector<std::vector<size_t>> removedAfter(after.sections.size() + 1);
  std::optional<size_t> anchor;
  for (size_t j = 0; j < partner.size(); ++j) {
    if (partner[j]) {
      anchor = *partner[j];
    } else {
      // Slot 0 goes out before NEW's first section and slot i + 1 after its section i. With A, B,
      // C in OLD and C, A in NEW, A anchors B at index 1, so B lands in slot 2 and is told after
      // A.
      removedAfter[anchor ? *anchor + 1 : 0].push_back(j);
    }
  }
  std::vector<Change> changes;
  auto removed = [&](size_t place) {
    for (size_t j : removedAfter[place]) changes.push_back(sectionChange(ChangeKind::removed, before.sections[j]));
  };
  removed(0);
  for (size_t i = 0; i < after.sections.size(); ++i) {
    if (added[i]) {
      changes.push_back(sectionChange(ChangeKind::added, after.sections[i]));
    } else {
      compareSections(before.sections[*oldOf[i]], after.sections[i], changes);
    }
    removed(i + 1);
  }
  return changes;
}

}  // namespace compare
