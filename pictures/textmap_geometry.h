#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "udmf/textmap_sink.h"
#include "pictures/map_geometry.h"

namespace pictures {

// A UDMF map's TEXTMAP blocks into the geometry a binary map's VERTEXES,
// LINEDEFS, SIDEDEFS, SECTORS and THINGS give, for the census's tally to
// hand on. Values are taken as the census takes them: a special or key no
// byte holds counts nowhere, a thing type no 16-bit word holds is no thing.
class TextmapGeometry : public udmf::TextmapSink {
 public:
  // Replaces everything earlier lumps gave `map`: one TEXTMAP is a whole map.
  explicit TextmapGeometry(MapGeometry& map);

  bool onNamespace(std::string_view) override { return true; }
  void onThing(const udmf::TextmapThing& thing) override;
  void onLinedef(const udmf::TextmapLinedef& line) override;
  void onSidedef(const udmf::TextmapSidedef& side) override;
  void onVertex(const udmf::TextmapVertex& vertex) override;
  void onSector(const udmf::TextmapSector& sector) override;
  bool wantsGeometry() const override { return true; }

  // Notes what the lump broke, once it is read: the line of a syntax error
  // and the positions that lay beyond any map.
  void finish(std::optional<uint64_t> syntaxErrorLine);

 private:
  double position(double value);

  MapGeometry& map_;
  size_t outOfRange_ = 0;
};

}  // namespace pictures
