#pragma once

#include <string>
#include <vector>

#include "census/examination_options.h"
#include "compare/revision.h"

namespace compare {

// A player mode and class choice the facts are written for, at every skill.
struct FactMode {
  std::string label;  // "SINGLE F", "COOP FCM", "DEATHMATCH FCM"
  census::ExaminationOptions options;
};

// Single for each of F, C and M; cooperative and deathmatch FCM with own class F.
const std::vector<FactMode>& factModes();

// The census of every section as one fact a line, for a line-by-line diff:
// the section's values ("MAP01: EXITS 1"), then for each mode and skill
// group its values ("MAP01 COOP FCM SKILL 2: ETT 12"); a count of zero is
// left out. `revisions` holds one revision of the same file per fact mode,
// in that order. Nothing names the file, so any copy of it gives the same text.
std::string censusFacts(const std::vector<Revision>& revisions);

}  // namespace compare
