#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "balance/section_balance.h"
#include "census/examination_options.h"
#include "pictures/picture_index.h"

namespace web {

// One map of a WAD's page: its census as the JSON line has it, the line's
// place in census.jsonl, and its pictures, one per chosen skill group.
struct MapPage {
  nlohmann::ordered_json census;
  size_t line = 0;
  std::vector<pictures::IndexEntry> pictures;
  // What MAPINFO says of the map, when it says anything.
  std::string title;
  std::optional<int> cluster;
};

// One WAD of the site: its name, its path and its maps.
struct WadPage {
  std::string wadName;
  std::string path;
  std::vector<MapPage> maps;
};

// A FILE's hubs and total as the balance adds them up (a folder's WADs and
// archives have theirs each).
struct FileTotals {
  std::string name;
  std::vector<balance::BalanceTotal> hubs;
  std::optional<balance::BalanceTotal> total;
};

// One FILE of the site and its page: a WAD, or every WAD of an archive or
// a folder, each a part of the page under its path inside the FILE.
struct FilePage {
  std::string fileName;  // "HEXSAMPL.html"
  std::string name;
  std::string path;
  bool several = false;  // an archive or a folder
  std::vector<WadPage> wads;
  std::vector<FileTotals> totals;
};

// The FILE's page: every WAD in order (an archive's or folder's each under
// its path inside), its maps grouped by cluster where MAPINFO names
// clusters, each with a switch between its skill groups showing that
// group's picture and census table, the line census and, with the balance,
// the group's balance figures and its hub's beside, and after the WADs of
// an archive or folder its hubs and total. A WAD's own page has no part
// heading. Every text from a file is escaped; the page's own data is
// embedded as JSON.
std::string filePageHtml(const census::ExaminationOptions& options, const FilePage& file);

// index.html: every FILE with its WADs and maps, linked to their pages,
// each FILE's hubs and total after its WADs, and a search field that
// filters the maps by WAD name, marker or title.
std::string siteIndexHtml(const census::ExaminationOptions& options, std::span<const FilePage> files);

}  // namespace web
