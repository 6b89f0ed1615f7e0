/*
 * Counts a TEXTMAP lump by running it through the parser with a sink that turns each block into
 * the values a binary record would hold. Things go to the thing census, lines and sectors to the
 * line census, and a second sink, if given, receives the same blocks. The namespace decides early
 * whether the parse goes on; a smaller probe sink uses the same parser to answer only that
 * question.
 */
#include "census/textmap_census.h"

#include <array>
#include <span>

#include "udmf/textmap_parser.h"

namespace census {

namespace {

// Only `text` is folded, and only its ASCII letters, so `lower` must already be in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    if (c != lower[i]) return false;
  }
  return true;
}

// The flags bit each presence field sets, in ThingPresence order.
constexpr std::array<uint16_t, 11> kPresenceBits = {0x0001, 0x0001, 0x0002, 0x0004, 0x0004, 0x0020,
                                                    0x0040, 0x0080, 0x0100, 0x0200, 0x0400};

// The flags of every combination of the low six presence fields and of the other five, built once.
template <size_t First, size_t Count>
constexpr std::array<uint16_t, size_t{1} << Count> buildFlagsOf() {
  // Each index is a set of presence fields counted from First. With First 0, index 0b000011 gives
  // 0x0001, because fields 0 and 1 share that bit, and index 0b100000 gives 0x0020.
  std::array<uint16_t, size_t{1} << Count> flags{};
  for (size_t bits = 0; bits < flags.size(); ++bits) {
    for (size_t field = 0; field < Count; ++field) {
      if ((bits >> field & 1u) != 0) flags[bits] = static_cast<uint16_t>(flags[bits] | kPresenceBits[First + field]);
    }
  }
  return flags;
}

// Splitting the eleven fields six and five takes 64 + 32 entries, where a single table would take
// 2048.
constexpr auto kLowFlags = buildFlagsOf<0, 6>();
constexpr auto kHighFlags = buildFlagsOf<6, 5>();

// Only asks for the namespace.
struct NamespaceProbe : udmf::TextmapSink {
  bool hexen = false;

  bool onNamespace(std::string_view name) override {
    hexen = isHexenNamespace(name);
    // Ends the parse, since nothing after the namespace matters to the probe.
    return false;
  }
};

}  // namespace

bool isHexenNamespace(std::string_view name) {
  return equalsIgnoringCase(name, "hexen") || equalsIgnoringCase(name, "zdoom");
}

uint16_t hexenThingFlags(const udmf::TextmapThing& thing) {
  // Presence 0x41, fields 0 and 6, reads index 1 in both tables: 0x0001 | 0x0040 gives 0x0041.
  return static_cast<uint16_t>(kLowFlags[thing.presence & 0x3Fu] | kHighFlags[thing.presence >> 6 & 0x1Fu]);
}

TextmapTally::TextmapTally(const ExaminationOptions& options, ThingCensus& things, LineCensus& lines,
                           udmf::TextmapSink* also)
    : selection_(ThingFilter::selectionFor(options)), things_(things), lines_(lines), also_(also) {}

bool TextmapTally::onNamespace(std::string_view name) {
  hexen_ = isHexenNamespace(name);
  // The second sink's answer is ignored: the tally alone decides whether the parse goes on.
  if (also_ != nullptr) also_->onNamespace(name);
  return hexen_;
}

void TextmapTally::onThing(const udmf::TextmapThing& thing) {
  // Passed on before the range check, so the second sink also gets things that are not counted.
  if (also_ != nullptr) also_->onThing(thing);
  // The cast below would wrap a larger type onto a real one: 65537 would count as type 1, a player
  // start.
  if (thing.type < 0 || thing.type > 0xFFFF) return;
  things_.tally(ThingRecord{static_cast<uint16_t>(thing.type), hexenThingFlags(thing)}, selection_);
}

void TextmapTally::onLinedef(const udmf::TextmapLinedef& line) {
  if (also_ != nullptr) also_->onLinedef(line);
  // Without this check special 269 would wrap to 13 and count as a locked door.
  if (line.special < 0 || line.special > 0xFF) return;
  // A fourth argument that no byte can hold names no key.
  uint8_t key = line.arg3 >= 0 && line.arg3 <= 0xFF ? static_cast<uint8_t>(line.arg3) : 0;
  lines_.addLinedef(static_cast<uint8_t>(line.special), key);
}

void TextmapTally::onSidedef(const udmf::TextmapSidedef& side) {
  if (also_ != nullptr) also_->onSidedef(side);
}

void TextmapTally::onVertex(const udmf::TextmapVertex& vertex) {
  if (also_ != nullptr) also_->onVertex(vertex);
}

void TextmapTally::onSector(const udmf::TextmapSector& sector) {
  if (also_ != nullptr) also_->onSector(sector);
  // The low byte, as a binary map's 16-bit special holds it; for a negative value its two's complement.
  lines_.addSector(static_cast<uint8_t>(static_cast<uint64_t>(sector.special) & 0xFF));
}

TextmapOutcome tallyTextmap(wad::WadReader& reader, const wad::DirectoryEntry& entry,
                            const ExaminationOptions& options, ThingCensus& things, LineCensus& lines,
                            udmf::TextmapSink* also) {
  // Both resets must come before the parser is fed, because the tally only adds to the line
  // census.
  lines.beginLinedefs();
  lines.beginSectors();
  TextmapTally tally(options, things, lines, also);
  udmf::TextmapParser parser(tally);
  // Text has no fixed records, hence the record size of 1; a chunk may end anywhere, even inside a
  // word.
  reader.forEachChunk(entry, 1, [&parser](std::span<const uint8_t> chunk) { parser.feed(chunk); });
  // Comes before errorLine is read, so that the outcome reflects the whole text.
  parser.finish();
  return TextmapOutcome{tally.hexen(), parser.errorLine()};
}

bool textmapIsHexen(wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  NamespaceProbe probe;
  udmf::TextmapParser parser(probe);
  const wad::LumpExtent extent = reader.extentOf(entry);
  // The namespace comes first; a small piece at a time reads little more than that.
  std::array<uint8_t, 4096> piece;
  // Stops at whichever comes first: the end of the available bytes, the namespace, or a syntax
  // error.
  for (uint64_t done = 0; done < extent.available && !parser.stopped() && !parser.errorLine();) {
    // The last piece is cut to what remains: 10000 bytes are read as 4096, 4096 and 1808.
    size_t wanted = static_cast<size_t>(std::min<uint64_t>(piece.size(), extent.available - done));
    size_t got = reader.read(extent.offset + done, std::span<uint8_t>(piece.data(), wanted));
    // A read that yields nothing would leave `done` unchanged and the loop would never end.
    if (got == 0) break;
    parser.feed(std::span<const uint8_t>(piece.data(), got));
    done += got;
  }
  return probe.hexen;
}

std::string textmapSyntaxErrorText(uint64_t line) {
  return "DAMAGED LUMP TEXTMAP -- SYNTAX ERROR AT LINE " + std::to_string(line);
}

}  // namespace census
