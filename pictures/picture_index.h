#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "balance/section_balance.h"
#include "census/examination_options.h"
#include "census/line_census.h"
#include "pictures/picture_texts.h"

namespace pictures {

// One picture of the index and the census's numbers for its map and group.
struct IndexEntry {
  std::string fileName;
  std::string wadName;
  std::string mapName;
  int group = 1;
  std::array<uint32_t, 6> rows{};  // things by catalogue row, the starts cooperative only
  uint32_t deathmatchStarts = 0;
  int64_t health = 0;
  int64_t armor = 0;
  bool hasLines = false;  // the map had a LINEDEFS lump
  bool hasSectors = false;
  census::LineCensus lines;
  std::vector<std::string> notes;
  // With --balance: the figures of the group's levels, and the totals of the
  // hub the map belongs to, if MAPINFO puts it in one.
  std::vector<balance::LevelFigures> balance;
  std::optional<balance::BalanceTotal> hub;
};

// A file name made safe as a relative URL: every byte but letters, digits
// and "-._~" percent-encoded.
std::string urlEncoded(std::string_view fileName);

// index.html: every picture in a grid, its census numbers beside it.
std::string indexHtml(const census::ExaminationOptions& options, std::span<const IndexEntry> entries);

}  // namespace pictures
