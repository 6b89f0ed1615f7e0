#include "census/thing_filter.h"

#include <array>

namespace census {

namespace {

// Flag bit of each player mode: single, cooperative, deathmatch.
constexpr std::array<uint16_t, 3> kModeBits = {0x0100, 0x0200, 0x0400};
// Flag bits of the classes of each class choice (F 0x20, C 0x40, M 0x80).
constexpr std::array<uint16_t, 7> kClassMasks = {0x0020, 0x0040, 0x0080, 0x0060, 0x00C0, 0x00A0, 0x00E0};
}  // namespace

ThingSelection ThingFilter::selectionFor(const ExaminationOptions& options) {
  if (options.playerMode < 0 || options.playerMode > 2 || options.classChoice < 0 || options.classChoice > 6) {
    return {};
  }
  return ThingSelection{kModeBits[static_cast<size_t>(options.playerMode)],
                        kClassMasks[static_cast<size_t>(options.classChoice)],
                        SkillGroups::chosenBy(options.skillChoice).bits};
}

}  // namespace census
