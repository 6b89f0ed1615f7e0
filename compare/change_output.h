#pragma once

#include <string>
#include <vector>

#include "compare/revision_diff.h"

namespace compare {

// The changes as text lines, LF-ended: one per section and group, one for
// the section's own values, one for its things and lines, one per added or
// removed section, and a last line of the totals. `withWad`: each line
// begins with the WAD's path inside its archive.
std::string changeText(const std::vector<Change>& changes, bool withWad);

// The same lines without the totals, each with the first change it tells of.
struct ChangeLine {
  std::string text;  // no LF
  size_t change = 0;
};
std::vector<ChangeLine> changeLines(const std::vector<Change>& changes, bool withWad);
// The last line of the text: "N MAPS CHANGED, A ADDED, R REMOVED", no LF.
std::string changeTotals(const std::vector<Change>& changes);

// One JSON object a line per change, layout, added or removed section.
std::string changeJsonLines(const std::vector<Change>& changes);

// The same as CSV rows under a header row of the JSON objects' names.
std::string changeCsv(const std::vector<Change>& changes);

// "MAP03", "MAP03 SECTION 2" for a second things section under its marker,
// "NO MARKER" for things before any marker.
std::string sectionLabel(const std::string& marker, int section);

}  // namespace compare
