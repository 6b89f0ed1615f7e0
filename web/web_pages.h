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

// One WAD of the site: its page's file name and its maps.
struct WadPage {
  std::string fileName;  // "HEXSAMPL.html"
  std::string wadName;
  std::string path;
  std::vector<MapPage> maps;
};

// A FILE's hubs and total, shown in the index after its WADs
// (wads_[..end)).
struct FileTotals {
  std::string name;
  size_t end = 0;
  std::vector<balance::BalanceTotal> hubs;
  std::optional<balance::BalanceTotal> total;
};

// The WAD's page: every map in order, grouped by cluster where MAPINFO
// names clusters, each with a switch between its skill groups showing that
// group's picture and census table, the line census and, with the balance,
// the group's balance figures and its hub's beside. Every text from
// a file is escaped; the page's own data is embedded as JSON.
std::string wadPageHtml(const census::ExaminationOptions& options, const WadPage& wad);

// index.html: every WAD with its maps, linked to their pages, each FILE's
// hubs and total after its WADs, and a search field that filters the maps
// by WAD name, marker or title.
std::string siteIndexHtml(const census::ExaminationOptions& options, std::span<const WadPage> wads,
                          std::span<const FileTotals> files);

}  // namespace web
