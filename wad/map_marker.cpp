#include "wad/map_marker.h"

#include <cstddef>

namespace wad {

namespace {

// The value of a one- or two-character decimal field: its leading digits
// after any leading blanks, 0 when there are none.
int fieldValue(const LumpName& name, size_t first, size_t width) {
  size_t i = first;
  size_t end = first + width;
  while (i < end && name[i] == ' ') ++i;
  int value = 0;
  for (; i < end && name[i] >= '0' && name[i] <= '9'; ++i) value = value * 10 + (name[i] - '0');
  return value;
}

}  // namespace

void MapMarker::decode(const LumpName& name) {
  if (name[0] == 'M') mapNumber = fieldValue(name, 3, 2);
  if (name[0] == 'E') {
    episode = fieldValue(name, 1, 1);
    mission = fieldValue(name, 3, 1);
  }
}

}  // namespace wad
