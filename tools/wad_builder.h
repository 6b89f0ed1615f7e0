#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds Hexen-format WAD files byte by byte: the test fixtures, the bundled
// samples and the benchmark's WADs all come from here.
namespace wadbuilder {

// A THINGS record (20 bytes).
struct Thing {
  uint16_t tid = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t z = 0;
  uint16_t angle = 0;
  uint16_t type = 0;
  uint16_t flags = 0;
  uint8_t special = 0;
  std::array<uint8_t, 5> args{};
};

// A LINEDEFS record (16 bytes).
struct Linedef {
  uint16_t v1 = 0;
  uint16_t v2 = 0;
  uint16_t flags = 0;
  uint8_t special = 0;
  std::array<uint8_t, 5> args{};
  uint16_t front = 0;
  uint16_t back = 0xFFFF;
};

// A SECTORS record (26 bytes).
struct Sector {
  int16_t floorHeight = 0;
  int16_t ceilingHeight = 128;
  std::string floorTexture = "FLOOR0_1";
  std::string ceilingTexture = "FLAT1";
  int16_t light = 160;
  uint16_t special = 0;
  uint16_t tag = 0;
};

std::string thingsLump(const std::vector<Thing>& things);
std::string linedefsLump(const std::vector<Linedef>& lines);
std::string sectorsLump(const std::vector<Sector>& sectors);
// Little-endian 16- and 32-bit values appended to `out`.
void putU16(std::string& out, uint16_t value);
void putU32(std::string& out, uint32_t value);
// A name field of 8 bytes, NUL-filled on the right, longer names cut.
void putName8(std::string& out, std::string_view name);

struct Lump {
  std::string name;  // up to 8 bytes; NUL-filled on the right
  std::string bytes;
  // When set, the directory entry carries these instead of the real place.
  bool overrideEntry = false;
  uint32_t entryOffset = 0;
  uint32_t entrySize = 0;
};

// Lumps in directory order; the header, lumps and directory laid out as
// "PWAD", count, directory offset, lump data, then the directory.
class WadBuilder {
 public:
  WadBuilder& add(std::string name, std::string bytes);
  WadBuilder& addEntry(Lump lump);
  // A map marker followed by its lumps THINGS, LINEDEFS, SIDEDEFS, VERTEXES,
  // SEGS, SSECTORS, NODES, SECTORS, REJECT, BLOCKMAP, BEHAVIOR.
  // Without `rejectBytes` the REJECT is all clear, (sectors² + 7) / 8 bytes.
  WadBuilder& addMap(std::string marker, const std::vector<Thing>& things,
                     const std::vector<Linedef>& lines, const std::vector<Sector>& sectors,
                     std::string rejectBytes = {});

  std::string bytes() const;
  // Writes the WAD; throws std::runtime_error when it cannot.
  void writeTo(const std::string& path) const;

  const std::vector<Lump>& lumps() const { return lumps_; }

 private:
  std::vector<Lump> lumps_;
};

}  // namespace wadbuilder
