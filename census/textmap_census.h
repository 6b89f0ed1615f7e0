#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "census/examination_options.h"
#include "census/line_census.h"
#include "udmf/textmap_sink.h"
#include "census/thing_census.h"
#include "census/thing_filter.h"
#include "wad/wad_reader.h"

namespace census {

// The namespaces whose maps are Hexen maps: "hexen" and "zdoom", in any case.
bool isHexenNamespace(std::string_view name);

// The THINGS flags word a binary map would hold for the thing: skill1 or
// skill2 bit 0, skill3 bit 1, skill4 or skill5 bit 2, class1 … class3 bits
// 5 … 7, single, coop and dm bits 8 … 10.
uint16_t hexenThingFlags(const udmf::TextmapThing& thing);

// Counts a TEXTMAP's blocks as the records of a binary map: things into the
// thing census, lines and sectors into the line census. A map whose
// namespace is not a Hexen one counts nothing and stops the parse.
class TextmapTally : public udmf::TextmapSink {
 public:
  // `also`, when given, receives every block the tally sees, geometry included.
  TextmapTally(const ExaminationOptions& options, ThingCensus& things, LineCensus& lines,
               udmf::TextmapSink* also = nullptr);

  bool hexen() const { return hexen_; }

  bool onNamespace(std::string_view name) override;
  void onThing(const udmf::TextmapThing& thing) override;
  void onLinedef(const udmf::TextmapLinedef& line) override;
  void onSidedef(const udmf::TextmapSidedef& side) override;
  void onVertex(const udmf::TextmapVertex& vertex) override;
  void onSector(const udmf::TextmapSector& sector) override;
  bool wantsGeometry() const override { return also_ != nullptr && also_->wantsGeometry(); }

 private:
  ThingSelection selection_;
  ThingCensus& things_;
  LineCensus& lines_;
  udmf::TextmapSink* also_;
  bool hexen_ = false;
};

// How one TEXTMAP lump was counted.
struct TextmapOutcome {
  bool hexen = false;
  // Set when the lump breaks the grammar: the blocks closed before it counted.
  std::optional<uint64_t> syntaxErrorLine;
};

// The census of the TEXTMAP lump `entry`, read as far as the file goes. The
// line census starts from zero, as for a map's LINEDEFS and SECTORS; the
// things are added to `things`, as a THINGS lump's are.
TextmapOutcome tallyTextmap(wad::WadReader& reader, const wad::DirectoryEntry& entry,
                            const ExaminationOptions& options, ThingCensus& things, LineCensus& lines,
                            udmf::TextmapSink* also = nullptr);

// Whether the TEXTMAP lump `entry` is a Hexen map, read only up to its namespace.
bool textmapIsHexen(wad::WadReader& reader, const wad::DirectoryEntry& entry);

// The warning shown before the census of a TEXTMAP that breaks the grammar at `line`.
std::string textmapSyntaxErrorText(uint64_t line);

}  // namespace census
