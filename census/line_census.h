#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "census/special_kinds.h"
#include "platform/report_writer.h"
#include "wad/wad_reader.h"

namespace census {

// What a map's lines and sectors offer besides things. Every line and sector
// counts, whatever the examination options; each scan starts from zero.
struct LineCensus {
  uint32_t exits = 0;
  uint32_t ends = 0;
  uint32_t crushers = 0;
  uint32_t teleporters = 0;
  // lockedKeys[k] for key number k = 1 … 11; index 0 is unused.
  std::array<bool, kKeyCount + 1> lockedKeys{};
  uint32_t movers = 0;
  // Where the lines that count nothing are tallied, so adding a line needs no branch.
  uint32_t uncounted = 0;

  // One rule per record, whatever the map's format: a lump's scan or a
  // TEXTMAP's blocks start with begin… and add their records one by one.
  void beginLinedefs();
  // A line's special and fourth argument; the argument matters only to a locked door.
  void addLinedef(uint8_t special, uint8_t fourthArgument);
  void beginSectors() { movers = 0; }
  // A sector's special: only its low byte is tested.
  void addSector(uint8_t specialLowByte) { movers += isMoverSpecial(specialLowByte); }

  // Counts the 16-byte linedef records of the lump, a trailing partial one
  // included as far as its bytes lie inside the lump.
  void scanLinedefs(wad::WadReader& reader, const wad::DirectoryEntry& entry);
  // Counts the whole 26-byte sector records of the lump.
  void scanSectors(wad::WadReader& reader, const wad::DirectoryEntry& entry);
  // A LINEDEFS lump scanned elsewhere (ahead, on another thread), as its
  // own scan would leave this census: the sectors' movers stay.
  void takeLinedefs(const LineCensus& scanned) {
    const uint32_t kept = movers;
    *this = scanned;
    movers = kept;
  }
};

// " S" for key 1 … " T" for key 11, as the doors line shows them.
std::string_view keyText(int key);
// The texts of every locked key in key order: " S F" for keys 1 and 4.
std::string lockedKeyTexts(const LineCensus& census);

// The exits line and the doors line, appended as one section.
void writeLineSection(const LineCensus& census, platform::ReportWriter& writer, const std::string& textFile);
// The movers line, appended as one section.
void writeMoversLine(const LineCensus& census, platform::ReportWriter& writer, const std::string& textFile);

}  // namespace census
