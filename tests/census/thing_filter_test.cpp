#include "census/thing_filter.h"

#include <gtest/gtest.h>

namespace census {
namespace {

struct FilterCase {
  uint16_t flags;
  int playerMode;
  int classChoice;
  int16_t skillChoice;
  uint8_t expectedGroups;  // bit g − 1 for group g
};

class ThingFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(ThingFilterTest, GivesTheGroupsInWhichTheThingCounts) {
  const FilterCase& c = GetParam();
  ExaminationOptions options;
  options.playerMode = c.playerMode;
  options.classChoice = c.classChoice;
  options.skillChoice = c.skillChoice;
  EXPECT_EQ(ThingFilter::groupsFor(c.flags, options).bits, c.expectedGroups)
      << std::hex << "flags 0x" << c.flags << std::dec << " mode " << c.playerMode << " class " << c.classChoice
      << " skill " << c.skillChoice;
}

INSTANTIATE_TEST_SUITE_P(
    FlagExamples, ThingFilterTest,
    testing::Values(
        FilterCase{0x0000, 0, 0, 7, 0b000},  // no mode bit
        FilterCase{0x01E7, 0, 0, 7, 0b111},
        FilterCase{0x01E1, 0, 0, 7, 0b001},
        FilterCase{0x01E1, 0, 0, 2, 0b000},
        FilterCase{0x01E0, 0, 0, 7, 0b111},  // no skill bit: every group
        FilterCase{0x01E0, 0, 0, 6, 0b101},
        FilterCase{0x01E8, 0, 0, 7, 0b111},  // bit 3 is no skill bit
        FilterCase{0x01F0, 0, 0, 7, 0b111},  // nor is bit 4
        FilterCase{0x0107, 0, 0, 7, 0b000},  // no class bit, whatever the choice
        FilterCase{0x0107, 0, 6, 7, 0b000}, FilterCase{0x0187, 0, 0, 7, 0b000},
        FilterCase{0x0187, 0, 2, 7, 0b111}, FilterCase{0x0287, 1, 5, 7, 0b111},
        FilterCase{0x0287, 1, 6, 7, 0b111}, FilterCase{0x0287, 1, 3, 7, 0b000},
        FilterCase{0x02E7, 0, 0, 7, 0b000}, FilterCase{0x02E7, 1, 0, 7, 0b111},
        FilterCase{0x07E7, 0, 0, 7, 0b111}, FilterCase{0x07E7, 1, 0, 7, 0b111},
        FilterCase{0x07E7, 2, 0, 7, 0b111}, FilterCase{0x04E7, 0, 0, 7, 0b000},
        FilterCase{0x04E7, 1, 0, 7, 0b000}, FilterCase{0x04E7, 2, 0, 7, 0b111},
        FilterCase{0xF9E7, 0, 0, 7, 0b111},  // bits 11 to 15 ignored
        FilterCase{0x01E6, 0, 1, 4, 0b010},  // skill 4 is groups 1 and 2
        FilterCase{0x01E5, 0, 1, 5, 0b100},  // skill 5 is groups 2 and 3
        FilterCase{0x01E7, 0, 2, 3, 0b100},
        // Options outside their ranges count nothing, though every bit is set.
        FilterCase{0xFFFF, -1, 6, 7, 0b000}, FilterCase{0xFFFF, 3, 6, 7, 0b000},
        FilterCase{0xFFFF, 2, -1, 7, 0b000}, FilterCase{0xFFFF, 2, 7, 7, 0b000},
        FilterCase{0xFFFF, 2, 6, 0, 0b000}, FilterCase{0xFFFF, 2, 6, 8, 0b000},
        FilterCase{0xFFFF, 2, 6, -1, 0b000}, FilterCase{0xFFFF, 2, 6, 32767, 0b000}));

}  // namespace
}  // namespace census
