/*
 * Computes every field from the record index and the counts passed in, so equal arguments give
 * identical bytes. The functions share no state: the caller must pass counts that agree with the
 * lumps written beside these. Indexes that could run past their target wrap by modulo, and a
 * target count of zero gives index 0 instead of a division. The order of the put calls is the
 * record layout.
 */
#include "tools/wad_builder_map_lumps.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "tools/wad_builder.h"

namespace wadbuilder {

namespace {

// Negative values keep their two's complement bits: -64 is stored as 0xFFC0.
void putI16(std::string& out, int value) { putU16(out, static_cast<uint16_t>(value)); }

// Keeps a made-up coordinate inside the signed 16-bit range of the map format.
int coordinate(std::size_t step) { return static_cast<int>(step % 512) * 64 - 16384; }

}  // namespace

std::string sidedefsLump(std::size_t count, std::size_t sectorCount) {
  static constexpr std::string_view walls[] = {"WASTE01", "FOREST02", "CASTLE07", "MONK16"};
  std::string out;
  out.reserve(count * 30);
  for (std::size_t i = 0; i < count; ++i) {
    putI16(out, 0);
    putI16(out, 0);
    // Upper, lower and middle follow in this order: record 5 has no upper, CASTLE07 as lower and
    // MONK16 as middle.
    putName8(out, i % 3 == 0 ? walls[i % 4] : "-");
    putName8(out, i % 5 == 0 ? walls[(i + 1) % 4] : "-");
    putName8(out, i % 3 == 0 ? "-" : walls[(i + 2) % 4]);
    putU16(out, static_cast<uint16_t>(sectorCount == 0 ? 0 : i % sectorCount));
  }
  return out;
}

std::string vertexesLump(std::size_t count) {
  std::string out;
  out.reserve(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    // A row holds 64 points, 64 units apart: point 65 is column 1 of row 1, at (-16320, -16320).
    putI16(out, coordinate(i % 64));
    putI16(out, coordinate(i / 64));
  }
  return out;
}

std::string segsLump(std::size_t count, std::size_t lineCount, std::size_t vertexCount) {
  std::string out;
  out.reserve(count * 12);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t v = vertexCount == 0 ? 0 : i % vertexCount;
    putU16(out, static_cast<uint16_t>(v));
    putU16(out, static_cast<uint16_t>(vertexCount == 0 ? 0 : (v + 1) % vertexCount));
    // The angle advances a quarter turn per seg; the cast wraps it, so seg 4 is back at 0.
    putU16(out, static_cast<uint16_t>(i * 16384));
    putU16(out, static_cast<uint16_t>(lineCount == 0 ? 0 : i % lineCount));
    putU16(out, static_cast<uint16_t>(i % 2));
    putU16(out, 0);
  }
  return out;
}

std::string subsectorsLump(std::size_t count, std::size_t segCount) {
  std::string out;
  out.reserve(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    // Each share starts where the previous one ended, so no seg is lost to rounding: 10 segs over
    // 3 records start at 0, 3 and 6 with sizes 3, 3 and 4.
    const std::size_t first = i * segCount / count;
    const std::size_t next = (i + 1) * segCount / count;
    putU16(out, static_cast<uint16_t>(next - first));
    putU16(out, static_cast<uint16_t>(first));
  }
  return out;
}

std::string nodesLump(std::size_t count, std::size_t subsectorCount) {
  // Bit 15 of a child marks a subsector rather than a node.
  constexpr uint16_t subsectorBit = 0x8000;
  std::string out;
  out.reserve(count * 28);
  for (std::size_t i = 0; i < count; ++i) {
    putI16(out, coordinate(i));
    putI16(out, coordinate(i + 7));
    putI16(out, i % 2 == 0 ? 64 : 0);
    putI16(out, i % 2 == 0 ? 0 : -64);
    for (int box = 0; box < 2; ++box) {
      putI16(out, 64);
      putI16(out, -64);
      putI16(out, -64);
      putI16(out, 64);
    }
    for (std::size_t child = 0; child < 2; ++child) {
      // Node 1 takes subsectors 2 and 3, or 2 and 0 when there are just three. The mask below
      // keeps the number out of the marker bit.
      const std::size_t target = subsectorCount == 0 ? 0 : (2 * i + child) % subsectorCount;
      putU16(out, static_cast<uint16_t>(subsectorBit | (target & 0x7FFF)));
    }
  }
  return out;
}

std::string rejectLump(std::size_t sectorCount) {
  return std::string((sectorCount * sectorCount + 7) / 8, '\0');
}

std::string blockmapLump(std::size_t columns, std::size_t rows, std::size_t lineCount) {
  const std::size_t blocks = columns * rows;
  // Offsets count 16-bit words from the lump's start, so the lump stays under 64 Ki words.
  constexpr std::size_t wordLimit = 0xFFFF;
  // About twice the average, but no more than `lineCount`, so a block never lists a line twice: 10
  // lines in 4 blocks give 6. The 2 added to it below counts the leading 0 and the closing 0xFFFF.
  std::size_t perBlock = blocks == 0 ? 0 : std::min<std::size_t>(lineCount, 2 * lineCount / blocks + 1);
  while (perBlock > 0 && 4 + blocks + blocks * (perBlock + 2) > wordLimit) --perBlock;

  std::string out;
  putI16(out, -16384);
  putI16(out, -16384);
  putU16(out, static_cast<uint16_t>(columns));
  putU16(out, static_cast<uint16_t>(rows));
  // With 4 blocks of 6 lines the lists start at words 8 and 16, and so on.
  for (std::size_t b = 0; b < blocks; ++b) putU16(out, static_cast<uint16_t>(4 + blocks + b * (perBlock + 2)));
  for (std::size_t b = 0; b < blocks; ++b) {
    putU16(out, 0);
    for (std::size_t j = 0; j < perBlock; ++j) putU16(out, static_cast<uint16_t>((b * perBlock + j) % lineCount));
    putU16(out, 0xFFFF);
  }
  return out;
}

std::string behaviorLump(std::size_t scriptCount) {
  // The one instruction of an empty script: end it.
  constexpr uint32_t terminate = 1;
  // The explicit length 4 takes in the literal's terminating zero, which belongs to the magic.
  std::string out = std::string("ACS", 4);
  // The directory follows the 8-byte header and one code word per script: two scripts have code at
  // 8 and 12, the directory at 16.
  putU32(out, static_cast<uint32_t>(8 + 4 * scriptCount));
  for (std::size_t i = 0; i < scriptCount; ++i) putU32(out, terminate);
  putU32(out, static_cast<uint32_t>(scriptCount));
  for (std::size_t i = 0; i < scriptCount; ++i) {
    putU32(out, static_cast<uint32_t>(i + 1));
    putU32(out, static_cast<uint32_t>(8 + 4 * i));
    putU32(out, 0);
  }
  putU32(out, 0);
  return out;
}

}  // namespace wadbuilder
