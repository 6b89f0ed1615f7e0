/*
 * Builds a map's label from whichever marker numbers are above zero: episode 1, mission 1 and map
 * 7 together give "E1M1 MAP07", and no numbers give an empty label.
 */
#include "census/map_census.h"

#include "census/census_screen.h"

namespace census {

std::string mapLabel(const wad::MapMarker& marker) {
  std::string label;
  if (marker.episode > 0) {
    label = "E" + lastCharacters(marker.episode, 1) + "M" + lastCharacters(marker.mission, 1);
  }
  if (marker.mapNumber > 0) {
    if (!label.empty()) label += ' ';
    label += marker.mapNumber < 10 ? "MAP0" + lastCharacters(marker.mapNumber, 1)
                                   : "MAP" + lastCharacters(marker.mapNumber, 2);
  }
  return label;
}

}  // namespace census
