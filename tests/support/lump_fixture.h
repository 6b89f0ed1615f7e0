#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "wad/wad_reader.h"

namespace testing_support {

// One lump in a memory file, after a few other bytes so that its offset
// matters. `claimedSize` lets the entry claim more bytes than the file holds.
struct LumpFixture {
  wad::WadReader reader;
  wad::WadContext context;

  explicit LumpFixture(const std::string& lump, const std::string& name = "THINGS",
                       std::optional<uint32_t> claimedSize = std::nullopt) {
    const std::string before = "PWAD\xff\xff\xff";
    reader.openSource(platform::makeMemorySource(before + lump));
    context.entry.offset = static_cast<uint32_t>(before.size());
    context.entry.size = claimedSize.value_or(static_cast<uint32_t>(lump.size()));
    context.entry.name = wad::lumpName(name);
  }
};

}  // namespace testing_support
