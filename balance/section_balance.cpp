/*
 * Works out a section's figures once for each chosen skill level, in ascending order, from the
 * same counts.
 */
#include "balance/section_balance.h"

namespace balance {

std::vector<LevelFigures> sectionLevels(const census::MapCensus& map, const census::ExaminationOptions& options) {
  std::vector<LevelFigures> levels;
  for (int level : chosenLevels(options.skillChoice)) levels.push_back(levelFigures(map.things, options, level));
  return levels;
}

}  // namespace balance
