#pragma once

#include <cstdint>
#include <string_view>

namespace udmf {

// The true/false fields of a TEXTMAP thing that decide where it is present.
enum class ThingPresence : uint8_t { skill1, skill2, skill3, skill4, skill5, class1, class2, class3, single, coop, dm };

// A thing block's fields as given; absent fields keep these defaults.
struct TextmapThing {
  int64_t type = 0;
  // Bit n is set when the presence field n (see ThingPresence) is true.
  uint16_t presence = 0;
  // Geometry, filled only for a sink that wants it.
  double x = 0;
  double y = 0;

  bool has(ThingPresence field) const { return (presence >> static_cast<unsigned>(field) & 1u) != 0; }
};

struct TextmapLinedef {
  int64_t special = 0;
  int64_t arg3 = 0;  // the fourth argument: arguments are arg0 … arg4
  // Geometry, filled only for a sink that wants it; −1 where absent.
  int64_t v1 = -1;
  int64_t v2 = -1;
  int64_t sidefront = -1;
  int64_t sideback = -1;
  bool twosided = false;
};

// Geometry only.
struct TextmapSidedef {
  int64_t sector = -1;
};

// Geometry only.
struct TextmapVertex {
  double x = 0;
  double y = 0;
};

struct TextmapSector {
  int64_t special = 0;
};

// Receives a TEXTMAP's blocks one by one as each closes; blocks of other
// kinds and fields not listed above never reach it.
class TextmapSink {
 public:
  virtual ~TextmapSink() = default;

  // Called at most once, before any block: with the namespace's text, or
  // empty at the first block when no namespace came before it. Returning
  // false stops the parse there.
  virtual bool onNamespace(std::string_view name) = 0;
  virtual void onThing(const TextmapThing&) {}
  virtual void onLinedef(const TextmapLinedef&) {}
  virtual void onSidedef(const TextmapSidedef&) {}
  virtual void onVertex(const TextmapVertex&) {}
  virtual void onSector(const TextmapSector&) {}
  // Whether positions and references are read; when not, the parser does
  // not convert them and sidedef and vertex blocks never reach the sink.
  virtual bool wantsGeometry() const { return false; }
};

}  // namespace udmf
