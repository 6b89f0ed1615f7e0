#include "census/line_census.h"

#include <algorithm>

#include "census/lump_records.h"
#include "census/special_kinds.h"
#include "text/number_text.h"
#include "wad/wad_reader.h"

namespace census {

namespace {

constexpr std::array<std::string_view, kKeyCount + 1> kKeyTexts = {"",   " S", " C", " A", " F", " E",
                                                                   " D", " V", " R", " W", " P", " T"};

// A lump's line counts are gathered in one 64-bit word, a 16-bit lane each
// for exits, ends, crushers and teleporters, emptied before a lane could fill.
constexpr unsigned kLaneBits = 16;
constexpr uint64_t kLaneMask = 0xFFFF;
constexpr size_t kLinesPerEmptying = 0xFFFF;

// What a line of each special adds to the word.
const std::array<uint64_t, 256> kKindLaneSteps = [] {
  std::array<uint64_t, 256> steps{};
  for (size_t special = 0; special < 256; ++special) {
    switch (lineKindOf(static_cast<uint8_t>(special))) {
      case LineKind::exit: steps[special] = 1; break;
      case LineKind::end: steps[special] = uint64_t{1} << kLaneBits; break;
      case LineKind::crusher: steps[special] = uint64_t{1} << 2 * kLaneBits; break;
      case LineKind::teleporter: steps[special] = uint64_t{1} << 3 * kLaneBits; break;
      default: break;
    }
  }
  return steps;
}();

// The bit of the key a locked door's fourth argument names; 0 for none.
const std::array<uint32_t, 256> kKeyBits = [] {
  std::array<uint32_t, 256> bits{};
  for (size_t argument = 0; argument < 256; ++argument) {
    if (int key = lockedKeyOf(static_cast<uint8_t>(argument))) bits[argument] = uint32_t{1} << key;
  }
  return bits;
}();

}  // namespace

// The count each kind of line adds to.
constexpr std::array<uint32_t LineCensus::*, 6> kKindCounts = {&LineCensus::uncounted, &LineCensus::exits,
                                                               &LineCensus::ends,      &LineCensus::crushers,
                                                               &LineCensus::teleporters, &LineCensus::uncounted};

void LineCensus::beginLinedefs() {
  exits = ends = crushers = teleporters = uncounted = 0;
  lockedKeys.fill(false);
}

void LineCensus::addLinedef(uint8_t special, uint8_t fourthArgument) {
  // Counted by kind without a branch per line: most lines have no special.
  LineKind kind = lineKindOf(special);
  ++(this->*kKindCounts[static_cast<size_t>(kind)]);
  if (kind == LineKind::lockedDoor) {
    if (int key = lockedKeyOf(fourthArgument)) lockedKeys[static_cast<size_t>(key)] = true;
  }
}

void LineCensus::scanLinedefs(wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  beginLinedefs();
  uint32_t keyBits = 0;
  reader.forEachChunk(entry, LinedefRecordLayout::bytes, [&](std::span<const uint8_t> chunk) {
    const uint8_t* p = chunk.data();
    size_t records = chunk.size() / LinedefRecordLayout::bytes;
    while (records > 0) {
      size_t batch = std::min(records, kLinesPerEmptying);
      // The counts in lanes of one register and the keys as bits: no branch
      // and no memory write per line.
      uint64_t lanes = 0;
      for (const uint8_t* end = p + batch * LinedefRecordLayout::bytes; p != end; p += LinedefRecordLayout::bytes) {
        uint8_t special = p[LinedefRecordLayout::special];
        lanes += kKindLaneSteps[special];
        keyBits |= kKeyBits[p[LinedefRecordLayout::key]] & (0u - uint32_t{special == kLockedDoorSpecial});
      }
      exits += static_cast<uint32_t>(lanes & kLaneMask);
      ends += static_cast<uint32_t>(lanes >> kLaneBits & kLaneMask);
      crushers += static_cast<uint32_t>(lanes >> 2 * kLaneBits & kLaneMask);
      teleporters += static_cast<uint32_t>(lanes >> 3 * kLaneBits & kLaneMask);
      records -= batch;
    }
    // A damaged last record whose key byte lies past the lump's end names no key.
    size_t rest = chunk.size() % LinedefRecordLayout::bytes;
    if (rest > LinedefRecordLayout::special) {
      addLinedef(p[LinedefRecordLayout::special], rest > LinedefRecordLayout::key ? p[LinedefRecordLayout::key] : 0);
    }
  });
  for (int key = 1; key <= kKeyCount; ++key) {
    if (keyBits >> key & 1u) lockedKeys[static_cast<size_t>(key)] = true;
  }
}

void LineCensus::scanSectors(wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  beginSectors();
  reader.forEachChunk(entry, SectorRecordLayout::bytes, [&](std::span<const uint8_t> chunk) {
    uint32_t counted = 0;
    const uint8_t* p = chunk.data() + SectorRecordLayout::special;
    // Whole records only: a trailing part of one is no sector.
    for (size_t k = chunk.size() / SectorRecordLayout::bytes; k > 0; --k, p += SectorRecordLayout::bytes) {
      counted += isMoverSpecial(*p);
    }
    movers += counted;
  });
}

std::string_view keyText(int key) {
  if (key < 1 || key > kKeyCount) return {};
  return kKeyTexts[static_cast<size_t>(key)];
}

std::string lockedKeyTexts(const LineCensus& census) {
  std::string texts;
  for (int key = 1; key <= kKeyCount; ++key) {
    if (census.lockedKeys[static_cast<size_t>(key)]) texts += keyText(key);
  }
  return texts;
}

void writeLineSection(const LineCensus& census, platform::ReportWriter& writer, const std::string& textFile) {
  using text::numberText;
  writer.open(textFile);
  writer.writeField("EXITS :", 7);
  writer.writeField(" ", 1);
  writer.writeField(numberText(census.exits), 4);
  writer.writeField("", 5);
  writer.writeField("ENDS : ", 7);
  writer.writeField(" ", 1);
  writer.writeField(numberText(census.ends), 4);
  writer.writeField("", 5);
  writer.writeField("CRUSHER", 7);
  writer.writeField("S : ", 4);
  writer.writeField(numberText(census.crushers), 4);
  writer.writeField("", 5);
  writer.writeField("TELEPOR", 7);
  writer.writeField("TERS : ", 7);
  writer.writeField(numberText(census.teleporters), 4);
  writer.endLine();
  writer.writeField("DOORS :", 7);
  writer.writeText(lockedKeyTexts(census));
  writer.endLine();
  writer.close();
}

void writeMoversLine(const LineCensus& census, platform::ReportWriter& writer, const std::string& textFile) {
  writer.open(textFile);
  writer.writeField("MOVERS ", 7);
  writer.writeField(": ", 2);
  writer.writeField(text::numberText(census.movers), 7);
  writer.endLine();
  writer.close();
}

}  // namespace census
