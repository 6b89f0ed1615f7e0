#include "census/thing_filter.h"

#include <array>

namespace census {

namespace {

// Flag bit of each player mode: single, cooperative, deathmatch.
constexpr std::array<uint16_t, 3> kModeBits = {0x0100, 0x0200, 0x0400};
// Flag bits of the classes of each class choice (F 0x20, C 0x40, M 0x80).
constexpr std::array<uint16_t, 7> kClassMasks = {0x0020, 0x0040, 0x0080, 0x0060, 0x00C0, 0x00A0, 0x00E0};
constexpr uint16_t kSkillBits = 0x0007;

}  // namespace

SkillGroups ThingFilter::groupsFor(uint16_t flags, const ExaminationOptions& options) {
  if (options.playerMode < 0 || options.playerMode > 2 || options.classChoice < 0 || options.classChoice > 6) {
    return {};
  }
  if ((flags & kModeBits[static_cast<size_t>(options.playerMode)]) == 0) return {};
  if ((flags & kClassMasks[static_cast<size_t>(options.classChoice)]) == 0) return {};
  // A thing with no skill bit at all is in every group; bits 3 and 4 play no part.
  uint8_t candidates = static_cast<uint8_t>(flags & kSkillBits);
  if (candidates == 0) candidates = kSkillBits;
  return SkillGroups{static_cast<uint8_t>(candidates & SkillGroups::chosenBy(options.skillChoice).bits)};
}

}  // namespace census
