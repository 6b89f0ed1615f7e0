#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compare/revision.h"
#include "compare/value_table.h"

namespace compare {

enum class ChangeKind { change, layout, added, removed };

// One difference between two revisions: a value, a section's things and
// lines, or a section only in one of them.
struct Change {
  ChangeKind kind = ChangeKind::change;
  std::string wad;  // from NEW, from OLD for a removed section
  std::string marker;
  int section = 1;
  std::optional<int> group;  // for a value of a skill group
  std::optional<int> level;  // for a value of a level
  std::string field;
  std::string label;
  Value before;
  Value after;
  bool named = false;  // a number without a difference
  uint32_t thingsAdded = 0;
  uint32_t thingsRemoved = 0;
  uint32_t linesChanged = 0;
};

// Things and lines of two sections: a thing matches one of the same type,
// place and presence; a line one between the same corners, and it changed
// when its special, arguments or flags did.
struct LayoutDifference {
  uint32_t thingsAdded = 0;
  uint32_t thingsRemoved = 0;
  uint32_t linesChanged = 0;  // changed, added and removed
  bool any() const { return thingsAdded + thingsRemoved + linesChanged > 0; }
};
LayoutDifference layoutDifference(const SectionFacts& before, const SectionFacts& after);

// The same matching, saying which: indices into the sections' things and lines.
struct LayoutMatch {
  std::vector<size_t> thingsAdded;    // of NEW's things
  std::vector<size_t> thingsRemoved;  // of OLD's things
  std::vector<size_t> linesChanged;   // of NEW's lines: changed, or added
  std::vector<size_t> linesRemoved;   // of OLD's lines
};
LayoutMatch matchLayout(const SectionFacts& before, const SectionFacts& after);

// Every difference, in NEW's order of sections, a removed one where it stood
// in OLD; within a section the values by group, then the section's values,
// then its layout. Sections are matched by WAD (unless both revisions are
// single WADs), marker and place under the marker.
std::vector<Change> compareRevisions(const Revision& before, const Revision& after);

}  // namespace compare
