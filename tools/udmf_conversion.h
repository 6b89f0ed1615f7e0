#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "wad/wad_reader.h"

// Writes binary Hexen maps in UDMF form: the THINGS, LINEDEFS, SIDEDEFS,
// VERTEXES and SECTORS of a map become one TEXTMAP in the "hexen"
// namespace; SEGS, SSECTORS, NODES and BLOCKMAP, built from the geometry,
// are dropped; the map's other lumps (REJECT, BEHAVIOR, SCRIPTS …) follow
// in their order, then ENDMAP. Whole records only: a trailing partial
// record is damage and is left out.
namespace wadbuilder {

// The record lumps of one binary map, as read; an absent lump is empty.
struct BinaryMap {
  std::string_view things;
  std::string_view linedefs;
  std::string_view sidedefs;
  std::string_view vertexes;
  std::string_view sectors;
};

std::string textmapOf(const BinaryMap& map);

// Receives the converted WAD's lumps in directory order: the raw 8-byte name and the bytes.
using LumpOutput = std::function<void(std::string_view name, std::string_view bytes)>;

// Converts every map of the WAD open in `reader` (a map: the entry before a
// THINGS lump, THINGS and the map lumps that follow it); every other entry
// is copied as it is. Holds one map at a time. Throws std::runtime_error
// for a file whose directory cannot be read.
void convertToUdmf(wad::WadReader& reader, const LumpOutput& output);

// The UDMF form of a WAD held in memory.
std::string udmfWadOf(std::string wadBytes);
// The UDMF form of the WAD file `in`, written to `out`.
void convertWadFile(const std::string& in, const std::string& out);

}  // namespace wadbuilder
