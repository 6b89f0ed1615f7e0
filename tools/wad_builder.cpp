/*
 * Assembles a WAD in memory: record structs are serialised into lump strings, lumps are collected
 * in order, and bytes() lays out header, data and directory. The put functions append
 * little-endian fields, and the lump functions rely on them to produce records of exact size.
 * addMap derives the counts of the generated lumps from the lines and sectors it is given. Offsets
 * are worked out in bytes(), so lumps can be added freely until then.
 */
#include "tools/wad_builder.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "tools/wad_builder_map_lumps.h"

namespace wadbuilder {

namespace {

void putI16(std::string& out, int16_t value) { putU16(out, static_cast<uint16_t>(value)); }

// Counts and offsets of the format are 32-bit; anything larger is a builder misuse.
uint32_t checkedU32(std::size_t value) {
  // The limit is that of a signed 32-bit integer, 2147483647, although the result is unsigned;
  // larger values throw instead of being cut to their low bits.
  if (value > std::numeric_limits<int32_t>::max()) throw std::length_error("WAD larger than 2 GiB");
  return static_cast<uint32_t>(value);
}

}  // namespace

void putU16(std::string& out, uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Low half first, each half low byte first: 0x12345678 becomes 78 56 34 12.
void putU32(std::string& out, uint32_t value) {
  putU16(out, static_cast<uint16_t>(value & 0xFFFF));
  putU16(out, static_cast<uint16_t>(value >> 16));
}

// Appends exactly 8 bytes, which keeps the fields after it at their offsets. A name of 8
// characters gets no NUL.
void putName8(std::string& out, std::string_view name) {
  std::string field(name.substr(0, 8));
  field.resize(8, '\0');
  out += field;
}

// The order of the calls is the record layout: seven 16-bit fields, the special and five args make
// 20 bytes, at the offsets writeThings reads.
std::string thingsLump(const std::vector<Thing>& things) {
  std::string out;
  out.reserve(things.size() * 20);
  for (const Thing& t : things) {
    putU16(out, t.tid);
    putI16(out, t.x);
    putI16(out, t.y);
    putI16(out, t.z);
    putU16(out, t.angle);
    putU16(out, t.type);
    putU16(out, t.flags);
    out += static_cast<char>(t.special);
    for (uint8_t a : t.args) out += static_cast<char>(a);
  }
  return out;
}

std::string linedefsLump(const std::vector<Linedef>& lines) {
  std::string out;
  out.reserve(lines.size() * 16);
  for (const Linedef& l : lines) {
    putU16(out, l.v1);
    putU16(out, l.v2);
    putU16(out, l.flags);
    out += static_cast<char>(l.special);
    for (uint8_t a : l.args) out += static_cast<char>(a);
    putU16(out, l.front);
    putU16(out, l.back);
  }
  return out;
}

// Four bytes of heights, two 8-byte names and three 16-bit fields make 26 bytes. Texture names
// over 8 characters are cut by putName8.
std::string sectorsLump(const std::vector<Sector>& sectors) {
  std::string out;
  out.reserve(sectors.size() * 26);
  for (const Sector& s : sectors) {
    putI16(out, s.floorHeight);
    putI16(out, s.ceilingHeight);
    putName8(out, s.floorTexture);
    putName8(out, s.ceilingTexture);
    putI16(out, s.light);
    putU16(out, s.special);
    putU16(out, s.tag);
  }
  return out;
}

WadBuilder& WadBuilder::add(std::string name, std::string bytes) {
  Lump lump;
  lump.name = std::move(name);
  lump.bytes = std::move(bytes);
  return addEntry(std::move(lump));
}

// Refused here because putName8 would shorten the name silently and two lumps could end up with
// the same one.
WadBuilder& WadBuilder::addEntry(Lump lump) {
  if (lump.name.size() > 8) throw std::invalid_argument("lump name longer than 8 bytes: " + lump.name);
  lumps_.push_back(std::move(lump));
  return *this;
}

WadBuilder& WadBuilder::addMap(std::string marker, const std::vector<Thing>& things,
                               const std::vector<Linedef>& lines, const std::vector<Sector>& sectors,
                               std::string rejectBytes) {
  std::size_t vertexCount = 0;
  // Vertices are numbered from 0, so the count is the highest number used plus one: a line from 3
  // to 7 needs 8. Adding 1u keeps vertex 65535 from wrapping to 0.
  for (const Linedef& l : lines) vertexCount = std::max<std::size_t>({vertexCount, l.v1 + 1u, l.v2 + 1u});
  const std::size_t segCount = lines.size();
  // One seg per line, and up to three segs per subsector, rounded up: 7 lines give 7 segs, 3
  // subsectors and 2 nodes.
  const std::size_t subsectorCount = segCount == 0 ? 0 : (segCount + 2) / 3;
  // Without the test for 0, the unsigned subtraction would wrap to a huge count.
  const std::size_t nodeCount = subsectorCount == 0 ? 0 : subsectorCount - 1;
  // An empty string stands for "not given". Three sectors get (9 + 7) / 8 = 2 bytes.
  if (rejectBytes.empty()) rejectBytes = rejectLump(sectors.size());

  // The marker must come directly before THINGS, and the map's lumps must stay together, as
  // readers find them by their place after it.
  add(std::move(marker), {});
  add("THINGS", thingsLump(things));
  add("LINEDEFS", linedefsLump(lines));
  add("SIDEDEFS", sidedefsLump(lines.size(), sectors.size()));
  add("VERTEXES", vertexesLump(vertexCount));
  add("SEGS", segsLump(segCount, lines.size(), vertexCount));
  add("SSECTORS", subsectorsLump(subsectorCount, segCount));
  add("NODES", nodesLump(nodeCount, subsectorCount));
  add("SECTORS", sectorsLump(sectors));
  add("REJECT", std::move(rejectBytes));
  add("BLOCKMAP", blockmapLump(2, 2, lines.size()));
  add("BEHAVIOR", behaviorLump(1));
  return *this;
}

std::string WadBuilder::bytes() const {
  std::size_t dataSize = 0;
  for (const Lump& lump : lumps_) dataSize += lump.bytes.size();
  // The header takes 12 bytes. Lumps of 5 and 7 bytes start at 12 and 17, the directory at 24, and
  // its two 16-byte entries end the file at 56.
  const std::size_t directoryOffset = 12 + dataSize;

  std::string out;
  out.reserve(directoryOffset + 16 * lumps_.size());
  out += "PWAD";
  putU32(out, checkedU32(lumps_.size()));
  putU32(out, checkedU32(directoryOffset));
  for (const Lump& lump : lumps_) out += lump.bytes;

  std::size_t offset = 12;
  for (const Lump& lump : lumps_) {
    putU32(out, lump.overrideEntry ? lump.entryOffset : checkedU32(offset));
    putU32(out, lump.overrideEntry ? lump.entrySize : checkedU32(lump.bytes.size()));
    putName8(out, lump.name);
    // Advances by the real size even for an overridden entry, so a false place in one entry does
    // not shift those after it.
    offset += lump.bytes.size();
  }
  return out;
}

void WadBuilder::writeTo(const std::string& path) const {
  // Built before the file is opened, so a WAD that is too large throws while an existing file is
  // still intact.
  const std::string data = bytes();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot create " + path);
  file.write(data.data(), static_cast<std::streamsize>(data.size()));
  // Closing flushes the buffer, so a write error may show up only now; the stream is therefore
  // tested after it.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace wadbuilder
