#pragma once

#include <optional>
#include <string>
#include <vector>

#include <span>

#include "balance/section_balance.h"
#include "census/map_census.h"
#include "pictures/wad_pictures.h"
#include "web/web_pages.h"

namespace web {

// The census of a run as a site in the pictures' folder: a page per WAD,
// written when its FILE (a WAD, or an archive's WADs) ends, then index.html
// and census.jsonl. The book draws and writes the pictures and writes every
// file of the folder.
class WebSite {
 public:
  WebSite(pictures::PictureBook& book, census::ExaminationOptions options);

  // The end of a WAD's walk: the book's pictures of it so far (`pictures`
  // of them, the last in its entries), its census and what the balance
  // found of its sections (their titles; none without MAPINFO) make its page.
  void addWad(const census::WadCensus& wad, size_t pictures, std::span<const balance::SectionBalance> sections);
  // The FILE of the WADs added since the last one has ended: their pages are
  // written now, with the hubs the book's entries hold by then, and the
  // index shows the FILE's hubs and total (none without --balance).
  void finishFile(const std::string& name, std::span<const balance::BalanceTotal> hubs,
                  const std::optional<balance::BalanceTotal>& total);
  // index.html and census.jsonl of every WAD so far, each replacing an
  // older one whole, and the pages of WADs whose FILE has not ended.
  void writeIndex();

 private:
  void writePages();

  pictures::PictureBook& book_;
  census::ExaminationOptions options_;
  std::vector<WadPage> wads_;
  std::vector<FileTotals> files_;
  size_t written_ = 0;  // wads_ before this have their pages
  std::string jsonLines_;
  size_t lines_ = 0;
};

}  // namespace web
