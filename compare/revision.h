#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "balance/level_balance.h"
#include "balance/section_balance.h"
#include "census/census_recorder.h"
#include "census/examination_options.h"
#include "census/map_census.h"
#include "mapinfo/map_titles.h"
#include "pictures/map_collector.h"
#include "wad/lump_handlers.h"

// Two revisions of the same maps, compared: what changed for the player.
namespace compare {

// A thing as it decides what a player meets: where, what, and in which
// skills, classes and modes.
struct ThingPlace {
  double x = 0;
  double y = 0;
  uint16_t type = 0;
  uint16_t presence = 0;  // the skill, class and mode bits of its flags
  auto operator<=>(const ThingPlace&) const = default;
};

// A line by its two corners, with what it does; a special and its arguments
// are bytes in the lump (-1: a TEXTMAP's special that no byte holds).
struct LinePlace {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint16_t flags = 0;
  int16_t special = 0;
  std::array<uint8_t, 5> args{};
};

// One things section of one WAD: the census's values and its layout.
struct SectionFacts {
  std::string wad;     // the WAD's path inside its archive, or its name as given
  std::string marker;  // the marker's lump name; empty before any marker
  int section = 1;     // 1 for the first things section under its marker, 2 for the next, …
  census::ExaminationOptions options;
  census::MapCensus census;
  bool wadHasMapinfo = false;
  // What MAPINFO says of the map, and the balance figures of each chosen
  // level (none unless they are compared).
  std::optional<mapinfo::MapTitle> title;
  std::vector<balance::LevelFigures> levels;
  // From a TEXTMAP, whose lines give here only their special and fourth argument.
  bool textmap = false;
  std::vector<ThingPlace> things;
  std::vector<LinePlace> lines;
  // The map as drawn, kept only for pictures; its things are `things`, one for one.
  std::shared_ptr<const pictures::MapGeometry> geometry;
};

struct Revision {
  std::vector<SectionFacts> sections;
  // OLD or NEW was one WAD, not an archive: its maps are matched by marker alone.
  bool singleWad = true;
};

// The flags that decide in which skills, classes and modes a thing is there.
inline constexpr uint16_t kPresenceFlags = 0x07E7;

// Gathers the sections of the WADs that walks go through into a revision:
// the census's own handlers (given a recorder) for the values, the map
// collector for the things and lines.
class RevisionCollector {
 public:
  // `layout`: the things and lines are kept too, for a comparison;
  // `geometry`: each map's whole geometry as well, for its pictures.
  explicit RevisionCollector(const census::ExaminationOptions& options, bool layout = true, bool geometry = false);
  RevisionCollector(const RevisionCollector&) = delete;
  RevisionCollector& operator=(const RevisionCollector&) = delete;

  // The recorder that the census handlers given to handlers() must fill.
  census::CensusRecorder& recorder() { return recorder_; }
  // The slots of one walk: the collector's, then the census's.
  wad::LumpHandlers handlers(wad::LumpHandlers censusHandlers);

  // Before a WAD's walk; `wad` names it in the revision. `archiveMapInfo`:
  // its archive holds a MAPINFO text, which stands for the WAD's.
  void startWad(const std::string& wad, const std::string& path, const std::string& displayName,
                bool archiveMapInfo);
  // After a walk that went through the whole directory.
  void finishWad();
  // After a walk that did not: nothing of the WAD is kept.
  void dropWad();

  Revision& revision() { return revision_; }
  // The titles and figures of the sections of the WAD last finished, in order.
  void addBalance(const std::vector<balance::SectionBalance>& sections, bool levels);

 private:
  void collected(pictures::CollectedMap& map);

  census::ExaminationOptions options_;
  bool layout_;
  bool geometry_;
  census::CensusRecorder recorder_;
  pictures::MapCollector collector_;
  Revision revision_;
  std::string wad_;
  // What the collector's maps hold here, by the census section they belong to.
  struct Collected {
    size_t section = 0;
    std::string name;
    std::vector<ThingPlace> things;
    std::vector<LinePlace> lines;
    std::shared_ptr<const pictures::MapGeometry> geometry;
  };
  std::vector<Collected> maps_;
  size_t wadFirstSection_ = 0;
  size_t sectionsTaken_ = 0;
  // The sections an entry found before it, and the sections a TEXTMAP opened.
  size_t sectionsBeforeEntry_ = 0;
  std::vector<size_t> textmapSections_;
};

}  // namespace compare
