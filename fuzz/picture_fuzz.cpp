// Random bytes as a map's lumps or a TEXTMAP, read into geometry and drawn
// onto a recording canvas; or as a whole WAD walked for its maps. Nothing
// may crash, and every shape must land on finite coordinates. Each input
// draws one of the three pictures of a map (chosen by the byte that chooses
// the kind of input): drawing all three made every input three times as slow.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "census/textmap_census.h"
#include "udmf/textmap_parser.h"
#include "pictures/map_collector.h"
#include "pictures/map_picture.h"
#include "pictures/recording_canvas.h"
#include "pictures/textmap_geometry.h"

namespace {

void requireFinite(pictures::Point p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
}

void draw(const pictures::MapGeometry& map, const census::ExaminationOptions& options, int group) {
  pictures::RecordingCanvas canvas;
  pictures::DrawnCounts drawn = pictures::drawMapPicture(canvas, map, {"FUZZ.WAD", "MAP01", options, group});
  for (const auto& line : canvas.lines) {
    requireFinite(line.from);
    requireFinite(line.to);
  }
  for (const auto& symbol : canvas.symbols) requireFinite(symbol.at);
  uint32_t rows = 0;
  for (uint32_t n : drawn.rows) rows += n;
  if (rows != canvas.symbols.size() + drawn.notDrawn) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  census::ExaminationOptions options;
  options.playerMode = input.ConsumeIntegralInRange(0, 2);
  options.classChoice = input.ConsumeIntegralInRange(0, 6);
  options.myClass = input.ConsumeIntegralInRange(0, 2);
  options.skillChoice = static_cast<int16_t>(input.ConsumeIntegralInRange(1, 7));

  // Bit 0: a whole WAD; else bit 2: a TEXTMAP; else binary lumps. The
  // bits above bit 2 choose the picture: its group of skill levels.
  const uint8_t kind = input.ConsumeIntegral<uint8_t>();
  const int group = 1 + (kind >> 3) % 3;
  if ((kind & 1) == 0 && (kind & 4) != 0) {
    // A TEXTMAP through the census's tally, as the walk hands one on.
    std::vector<uint8_t> text = input.ConsumeRemainingBytes<uint8_t>();
    pictures::MapGeometry map;
    census::ThingCensus things;
    census::LineCensus lines;
    pictures::TextmapGeometry geometry(map);
    census::TextmapTally tally(options, things, lines, &geometry);
    udmf::TextmapParser parser(tally);
    parser.feed(text);
    parser.finish();
    geometry.finish(parser.errorLine());
    pictures::noteMissingParts(map);
    draw(map, options, group);
    return 0;
  }
  if ((kind & 1) != 0) {
    std::string wad = input.ConsumeRemainingBytesAsString();
    wad::WadReader reader;
    wad::WadContext context;
    reader.openSource(platform::makeMemorySource(wad));
    context.header = reader.readHeader();
    if (reader.damage(context.header)) return 0;
    pictures::collectMaps(reader, context, options,
                          [&](pictures::CollectedMap& map) { draw(map.geometry, options, group); });
    return 0;
  }

  using Read = void (*)(pictures::MapGeometry&, std::span<const uint8_t>);
  const Read readers[] = {pictures::readThings, pictures::readLinedefs, pictures::readSidedefs,
                          pictures::readVertexes, pictures::readSectors};
  pictures::MapGeometry map;
  for (Read read : readers) {
    if (!input.ConsumeBool()) continue;
    std::vector<uint8_t> lump = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 4096));
    read(map, lump);
  }
  pictures::noteMissingParts(map);
  draw(map, options, group);
  return 0;
}
