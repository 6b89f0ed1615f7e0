#pragma once

#include <functional>
#include <string>

#include "census/line_census.h"
#include "census/map_census.h"
#include "census/thing_census.h"
#include "wad/wad_context.h"

namespace census {

// Keeps the values of one WAD's walk as the census handlers meet its lumps,
// for the renderings that need a whole WAD (JSON, CSV).
class CensusRecorder {
 public:
  void startWad(const std::string& path, const std::string& displayName, const ExaminationOptions& options);
  // A map marker (or any entry the walk decodes as one) ends the current section.
  void marker();
  // Called after the tally and before the section empties the census.
  void things(const wad::MapMarker& marker, const ThingCensus& census);
  void linedefs(const LineCensus& census);
  void sectors(uint32_t movers);
  void reject(uint32_t size);
  void mapinfo();
  // The marker of a map not in Hexen format: no section of its own.
  void notHexenMap(const wad::MapMarker& marker);

  const WadCensus& wad() const { return wad_; }

  // Called right after a section's things are written, before the lines that
  // follow them: what a rendering adds to the section's text goes there.
  std::function<void()> afterThings;
  void thingsWritten() const {
    if (afterThings) afterThings();
  }

 private:
  MapCensus* current();

  WadCensus wad_;
  bool inSection_ = false;
};

}  // namespace census
