#pragma once

#include <cstdint>
#include <vector>

#include "tools/wad_builder.h"

// Map records for the tests' WADs and lumps, with only what a test means set.
namespace testing_support {

// Present in every mode, for every class, at every skill.
inline constexpr uint16_t kEverywhere = 0x07E7;

// A thing of `type`. Its tid and angle are not zero, so a census that read
// them instead of the type and flags would show it.
inline wadbuilder::Thing thing(uint16_t type, uint16_t flags = kEverywhere) {
  return wadbuilder::Thing{.tid = 0xFFFF, .angle = 0xFFFF, .type = type, .flags = flags};
}

// `count` things of `type` added to `things`.
inline void addThings(std::vector<wadbuilder::Thing>& things, uint16_t type, uint16_t flags, int count) {
  things.insert(things.end(), static_cast<size_t>(count), thing(type, flags));
}

// A line with `special`. Only the fourth argument names a key, so the others
// are not zero.
inline wadbuilder::Linedef line(uint8_t special, uint8_t fourthArgument = 0) {
  return wadbuilder::Linedef{.special = special, .args = {1, 2, 3, fourthArgument, 5}};
}

inline wadbuilder::Sector sector(uint16_t special) { return wadbuilder::Sector{.special = special}; }

}  // namespace testing_support
