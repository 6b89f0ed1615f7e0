#include "compare/revision.h"

#include <algorithm>
#include <map>
#include <utility>

namespace compare {

namespace {

std::vector<ThingPlace> thingPlaces(const pictures::MapGeometry& geometry) {
  std::vector<ThingPlace> places;
  places.reserve(geometry.things.size());
  for (const pictures::MapThing& thing : geometry.things) {
    places.push_back({thing.x, thing.y, thing.type, static_cast<uint16_t>(thing.flags & kPresenceFlags)});
  }
  return places;
}

// A line whose corners name no vertex has no place to be matched by: left out.
std::vector<LinePlace> linePlaces(const pictures::MapGeometry& geometry) {
  std::vector<LinePlace> places;
  places.reserve(geometry.lines.size());
  for (const pictures::MapLine& line : geometry.lines) {
    pictures::MapVertex a, b;
    if (!pictures::lineEnds(geometry, line, a, b)) continue;
    LinePlace place{a.x, a.y, b.x, b.y, line.flags, static_cast<int16_t>(line.special), {}};
    for (size_t i = 0; i < place.args.size(); ++i) place.args[i] = static_cast<uint8_t>(line.args[i]);
    places.push_back(place);
  }
  return places;
}

}  // namespace

RevisionCollector::RevisionCollector(const census::ExaminationOptions& options, bool layout, bool geometry)
    : options_(options), layout_(layout), geometry_(geometry), collector_(options, [this](pictures::CollectedMap& map) { collected(map); }) {}

wad::LumpHandlers RevisionCollector::handlers(wad::LumpHandlers censusHandlers) {
  wad::LumpHandlers before, after;
  before.beforeEntry = [this](wad::WadReader&, wad::WadContext&) { sectionsBeforeEntry_ = recorder_.wad().maps.size(); };
  // A TEXTMAP that was no Hexen map opened no section.
  after.onTextmap = [this](wad::WadReader&, wad::WadContext&) {
    if (recorder_.wad().maps.size() > sectionsBeforeEntry_) textmapSections_.push_back(sectionsBeforeEntry_);
  };
  // The collector before the census: it hands on a map before the census
  // opens the next section, so the sections recorded so far tell which one
  // the map is.
  return wad::chainHandlers(
      wad::chainHandlers(std::move(before), wad::chainHandlers(collector_.handlers(), std::move(censusHandlers))),
      std::move(after));
}

void RevisionCollector::collected(pictures::CollectedMap& map) {
  const size_t sections = recorder_.wad().maps.size();
  // Map lumps with no things section of their own are no section of the census.
  if (sections <= sectionsTaken_) return;
  sectionsTaken_ = sections;
  // Only what is compared is kept: a map's whole geometry may be large.
  Collected kept{sections - 1, std::move(map.name), {}, {}, {}};
  if (layout_) {
    kept.things = thingPlaces(map.geometry);
    kept.lines = linePlaces(map.geometry);
  }
  if (geometry_) kept.geometry = std::make_shared<const pictures::MapGeometry>(std::move(map.geometry));
  maps_.push_back(std::move(kept));
}

void RevisionCollector::startWad(const std::string& wad, const std::string& path, const std::string& displayName,
                                 bool archiveMapInfo) {
  wad_ = wad;
  recorder_.startWad(path, displayName, options_);
  if (archiveMapInfo) recorder_.mapinfo();
  maps_.clear();
  textmapSections_.clear();
  sectionsTaken_ = 0;
}

void RevisionCollector::dropWad() {
  collector_.finishWad();
  maps_.clear();
}

void RevisionCollector::finishWad() {
  collector_.finishWad();
  const census::WadCensus& wad = recorder_.wad();
  std::vector<Collected*> byIndex(wad.maps.size(), nullptr);
  for (Collected& map : maps_) byIndex[map.section] = &map;
  std::map<std::string, int> underMarker;
  wadFirstSection_ = revision_.sections.size();
  for (size_t i = 0; i < wad.maps.size(); ++i) {
    SectionFacts facts;
    facts.wad = wad_;
    Collected* map = byIndex[i];
    facts.marker = map ? map->name : census::mapLabel(wad.maps[i].marker);
    facts.section = ++underMarker[facts.marker];
    facts.options = options_;
    facts.census = wad.maps[i];
    facts.wadHasMapinfo = wad.hasMapinfo;
    facts.textmap = std::find(textmapSections_.begin(), textmapSections_.end(), i) != textmapSections_.end();
    if (map) {
      facts.things = std::move(map->things);
      facts.lines = std::move(map->lines);
      facts.geometry = std::move(map->geometry);
    }
    revision_.sections.push_back(std::move(facts));
  }
  maps_.clear();
}

void RevisionCollector::addBalance(const std::vector<balance::SectionBalance>& sections, bool levels) {
  for (size_t i = 0; i < sections.size() && wadFirstSection_ + i < revision_.sections.size(); ++i) {
    SectionFacts& facts = revision_.sections[wadFirstSection_ + i];
    facts.title = sections[i].title;
    if (levels) facts.levels = sections[i].levels;
  }
}

}  // namespace compare
