/*
 * Turns census values into lines of text, section by section: first the section's own values, then
 * those of each mode and skill group. Revisions are matched to modes, and their sections to each
 * other, by index alone. A revision out of order would therefore put its values under another
 * mode's label without any error.
 */
#include "compare/census_facts.h"

#include "compare/change_output.h"
#include "compare/value_table.h"

namespace compare {

const std::vector<FactMode>& factModes() {
  // Mode, class choice, own class and skill choice 7: all three groups.
  static const std::vector<FactMode> modes = {{"SINGLE F", {0, 0, 0, 7}},
                                              {"SINGLE C", {0, 1, 1, 7}},
                                              {"SINGLE M", {0, 2, 2, 7}},
                                              {"COOP FCM", {1, 6, 0, 7}},
                                              {"DEATHMATCH FCM", {2, 6, 0, 7}}};
  return modes;
}

std::string censusFacts(const std::vector<Revision>& revisions) {
  std::string text;
  if (revisions.empty()) return text;
  const Revision& first = revisions.front();
  // The first revision alone decides which sections are listed, their names and their own values;
  // the others add only group lines.
  for (size_t s = 0; s < first.sections.size(); ++s) {
    const SectionFacts& section = first.sections[s];
    const std::string name =
        (first.singleWad ? std::string() : section.wad + " ") + sectionLabel(section.marker, section.section);
    for (const SectionRow& row : sectionRows()) {
      text += name + ": " + row.label + " " + valueText(row.value(section)) + "\n";
    }
    for (size_t m = 0; m < revisions.size() && m < factModes().size(); ++m) {
      // A revision with fewer sections than the first adds nothing for those it lacks.
      if (s >= revisions[m].sections.size()) continue;
      const SectionFacts& facts = revisions[m].sections[s];
      for (int group = 1; group <= 3; ++group) {
        const std::string head = name + " " + factModes()[m].label + " SKILL " + std::to_string(group) + ": ";
        for (const GroupRow& row : groupRows()) {
          // Zeros are dropped for catalogue counts only, so another row's 0 is still written.
          Value value = row.value(facts, group);
          // Most of the catalogue is absent from a map: its zeros would bury the facts.
          if (row.catalogueCount && value == Value(int64_t{0})) continue;
          text += head + row.label + " " + valueText(value) + "\n";
        }
      }
    }
  }
  return text;
}

}  // namespace compare
