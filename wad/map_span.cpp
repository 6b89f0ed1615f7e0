#include "wad/map_span.h"

#include "wad/map_format.h"

namespace wad {

namespace {

// The names from `first` on, each read at most once and only when asked:
// the look-ahead past the walk's window reads a name at a time.
class NameCursor {
 public:
  NameCursor(uint64_t first, uint64_t count, const EntryNames& nameAt)
      : index_(first), count_(count), nameAt_(nameAt), name_(nameAt(first)) {}

  uint64_t index() const { return index_; }
  bool atEnd() const { return index_ >= count_; }
  const LumpName& name() const { return name_; }
  // The entry is the marker of a UDMF map: a TEXTMAP follows it.
  bool beforeTextmap() {
    if (index_ + 1 >= count_) return false;
    if (!nextRead_) {
      next_ = nameAt_(index_ + 1);
      nextRead_ = true;
    }
    return isTextmap(next_);
  }
  void advance() {
    ++index_;
    if (nextRead_) {
      name_ = next_;
    } else if (index_ < count_) {
      name_ = nameAt_(index_);
    }
    nextRead_ = false;
  }

 private:
  uint64_t index_;
  uint64_t count_;
  const EntryNames& nameAt_;
  LumpName name_;
  LumpName next_{};
  bool nextRead_ = false;
};

MapSpan udmfSpan(uint64_t textmap, uint64_t count, const EntryNames& nameAt) {
  MapSpan span{true, 0, false};
  if (textmap + 1 >= count) {
    span.end = count;
    return span;
  }
  std::optional<uint64_t> runEnd;
  NameCursor cursor(textmap + 1, count, nameAt);
  for (; !cursor.atEnd(); cursor.advance()) {
    if (isEndmap(cursor.name())) {
      span.end = cursor.index() + 1;
      return span;
    }
    if (cursor.beforeTextmap()) break;
    if (!runEnd && !isMapLump(cursor.name())) runEnd = cursor.index();
  }
  // No ENDMAP: a damaged map, taken as far as its map lumps go.
  span.end = runEnd.value_or(cursor.index());
  return span;
}

}  // namespace

std::optional<MapSpan> mapSpanAfter(uint64_t marker, uint64_t count, const EntryNames& nameAt) {
  if (marker + 1 >= count) return std::nullopt;
  NameCursor cursor(marker, count, nameAt);
  if (cursor.beforeTextmap()) return udmfSpan(marker + 1, count, nameAt);
  if (isMapLump(cursor.name())) return std::nullopt;
  MapSpan span;
  for (cursor.advance(); !cursor.atEnd(); cursor.advance()) {
    if (!isMapLump(cursor.name()) || cursor.beforeTextmap()) break;
    span.behavior = span.behavior || isHexenRunLump(cursor.name());
  }
  if (cursor.index() == marker + 1) return std::nullopt;
  span.end = cursor.index();
  return span;
}

}  // namespace wad
