#include "web/web_site.h"

#include <algorithm>

#include "rendering/census_json.h"

namespace web {

namespace {

// The pictures of a WAD by map: a new map begins where the map's name
// changes or the skill groups begin again.
std::vector<std::vector<pictures::IndexEntry>> picturesByMap(std::span<const pictures::IndexEntry> entries) {
  std::vector<std::vector<pictures::IndexEntry>> maps;
  for (const pictures::IndexEntry& entry : entries) {
    if (maps.empty() || maps.back().back().mapName != entry.mapName || maps.back().back().group >= entry.group) {
      maps.emplace_back();
    }
    maps.back().push_back(entry);
  }
  return maps;
}

// "E1M1 MAP01" names the map MAP01 as well as E1M1.
bool namesMap(const std::string& label, const std::string& mapName) {
  if (label == mapName) return true;
  const size_t blank = label.find(' ');
  return blank != std::string::npos && (label.substr(0, blank) == mapName || label.substr(blank + 1) == mapName);
}

}  // namespace

WebSite::WebSite(pictures::PictureBook& book, census::ExaminationOptions options)
    : book_(book), options_(options) {}

void WebSite::startFile(const std::string& name, const std::string& path) {
  FilePage file;
  file.fileName = book_.pageNameFor(name);
  file.name = name;
  file.path = path;
  file.several = true;
  files_.push_back(std::move(file));
  open_ = true;
}

void WebSite::addWad(const census::WadCensus& wad, size_t pictures,
                     std::span<const balance::SectionBalance> sections) {
  const std::span<const pictures::IndexEntry> all = book_.entries();
  const auto byMap = picturesByMap(all.subspan(all.size() - std::min(pictures, all.size())));
  if (!open_) {
    FilePage file;
    file.fileName = book_.pageNameFor(wad.displayName);
    file.name = wad.displayName;
    file.path = wad.path;
    files_.push_back(std::move(file));
    open_ = true;
  }
  WadPage page;
  page.wadName = wad.displayName;
  page.path = wad.path;
  std::vector<bool> used(byMap.size(), false);
  for (size_t i = 0; i < wad.maps.size(); ++i) {
    MapPage map;
    map.census = rendering::mapCensusJson(wad, wad.maps[i]);
    map.line = lines_++;
    jsonLines_ += map.census.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // The census's sections and the drawn maps are one to one; by name only
    // when they are not.
    if (byMap.size() == wad.maps.size()) {
      map.pictures = byMap[i];
    } else {
      const std::string label = census::mapLabel(wad.maps[i].marker);
      for (size_t j = 0; j < byMap.size(); ++j) {
        if (!used[j] && namesMap(label, byMap[j].front().mapName)) {
          used[j] = true;
          map.pictures = byMap[j];
          break;
        }
      }
    }
    // The balance keeps a section for each of the census's, in order.
    if (sections.size() == wad.maps.size() && sections[i].title) {
      map.title = sections[i].title->title;
      map.cluster = sections[i].title->cluster;
    }
    page.maps.push_back(std::move(map));
  }
  files_.back().wads.push_back(std::move(page));
}

void WebSite::addTotals(const std::string& name, std::span<const balance::BalanceTotal> hubs,
                        const std::optional<balance::BalanceTotal>& total) {
  // A WAD that could not be walked has no page and no figures.
  if (!open_ || (hubs.empty() && !total)) return;
  files_.back().totals.push_back({name, {hubs.begin(), hubs.end()}, total});
}

void WebSite::finishFile() {
  if (!open_) return;
  open_ = false;
  writePages();
}

void WebSite::writePages() {
  // A hub's maps may lie in several WADs of an archive, so its figures are
  // known only at the FILE's end; the book has put them beside each map's
  // pictures by then.
  const std::span<const pictures::IndexEntry> entries = book_.entries();
  for (; written_ < files_.size(); ++written_) {
    FilePage& file = files_[written_];
    for (WadPage& page : file.wads) {
      for (MapPage& map : page.maps) {
        for (pictures::IndexEntry& picture : map.pictures) {
          auto found = std::find_if(entries.begin(), entries.end(), [&](const pictures::IndexEntry& entry) {
            return entry.fileName == picture.fileName;
          });
          if (found != entries.end()) picture.hub = found->hub;
        }
      }
    }
    book_.writePage(file.fileName, filePageHtml(options_, file));
  }
}

void WebSite::writeIndex() {
  // A run ended inside an archive still has every page the index links.
  writePages();
  book_.writePage("census.jsonl", jsonLines_);
  book_.writePage("index.html", siteIndexHtml(options_, files_));
}

}  // namespace web
