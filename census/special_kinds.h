#pragma once

#include <array>
#include <cstdint>

namespace census {

inline constexpr int kKeyCount = 11;
inline constexpr uint8_t kLockedDoorSpecial = 13;

// What a line special counts in the line census.
enum class LineKind : uint8_t { none, exit, end, crusher, teleporter, lockedDoor };

namespace detail {

constexpr std::array<LineKind, 256> buildLineKinds() {
  std::array<LineKind, 256> kinds{};
  kinds[74] = LineKind::exit;
  kinds[75] = LineKind::end;
  for (uint8_t special : {28, 42, 43, 44, 45, 46, 94}) kinds[special] = LineKind::crusher;
  kinds[70] = kinds[71] = LineKind::teleporter;
  kinds[kLockedDoorSpecial] = LineKind::lockedDoor;
  return kinds;
}

inline constexpr std::array<LineKind, 256> kLineKinds = buildLineKinds();

}  // namespace detail

// Looked up in one step per line: most lines have no special.
inline LineKind lineKindOf(uint8_t special) { return detail::kLineKinds[special]; }

// The key number 1 … 11 a locked door's fourth argument names, 0 for none.
inline int lockedKeyOf(uint8_t fourthArgument) {
  return fourthArgument >= 1 && fourthArgument <= kKeyCount ? fourthArgument : 0;
}

// A sector whose special's low byte is 201 … 224 has a moving floor.
inline bool isMoverSpecial(uint8_t lowByte) { return lowByte > 200 && lowByte < 225; }

}  // namespace census
