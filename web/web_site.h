#pragma once

#include <optional>
#include <string>
#include <span>
#include <vector>

#include "balance/section_balance.h"
#include "census/map_census.h"
#include "pictures/wad_pictures.h"
#include "web/web_pages.h"

namespace web {

// The census of a run as a site in the pictures' folder: a page per FILE
// (a WAD, or every WAD of an archive or folder), written when the FILE ends,
// then index.html and census.jsonl. The book draws and writes the pictures
// and writes every file of the folder.
class WebSite {
 public:
  WebSite(pictures::PictureBook& book, census::ExaminationOptions options);

  // An archive or folder named as a FILE begins: its WADs are the parts of
  // one page, named after it, until finishFile.
  void startFile(const std::string& name, const std::string& path);
  // The end of a WAD's walk: the book's pictures of it so far (`pictures`
  // of them, the last in its entries), its census and what the balance
  // found of its sections (their titles; none without MAPINFO) make its part
  // of the FILE's page. Outside an archive or folder, the WAD is a FILE of
  // its own.
  void addWad(const census::WadCensus& wad, size_t pictures, std::span<const balance::SectionBalance> sections);
  // The hubs and total the balance found when a FILE of its own ended (a
  // WAD, or an archive; a folder's WADs and archives each have theirs),
  // shown after the WADs of the page and in the index.
  void addTotals(const std::string& name, std::span<const balance::BalanceTotal> hubs,
                 const std::optional<balance::BalanceTotal>& total);
  // The FILE has ended: its page is written now, with the hubs the book's
  // entries hold by then. Without a FILE begun, nothing.
  void finishFile();
  // index.html and census.jsonl of every WAD so far, each replacing an
  // older one whole, and the page of a FILE that has not ended.
  void writeIndex();

 private:
  void writePages();

  pictures::PictureBook& book_;
  census::ExaminationOptions options_;
  std::vector<FilePage> files_;
  bool open_ = false;    // files_.back() takes the WADs that come
  size_t written_ = 0;   // files_ before this have their pages
  std::string jsonLines_;
  size_t lines_ = 0;
};

}  // namespace web
