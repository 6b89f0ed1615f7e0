#pragma once

#include <cstddef>
#include <string>

// The map lumps that the tools never read, filled with small plausible
// contents so that a built map looks like one a node builder wrote.
namespace wadbuilder {

// SIDEDEFS: `count` records of 30 bytes, spread over `sectorCount` sectors.
std::string sidedefsLump(std::size_t count, std::size_t sectorCount);
// VERTEXES: `count` points of 4 bytes on a grid.
std::string vertexesLump(std::size_t count);
// SEGS: `count` records of 12 bytes over `lineCount` lines and `vertexCount` vertexes.
std::string segsLump(std::size_t count, std::size_t lineCount, std::size_t vertexCount);
// SSECTORS: `count` records of 4 bytes sharing `segCount` segs between them.
std::string subsectorsLump(std::size_t count, std::size_t segCount);
// NODES: `count` records of 28 bytes, each child pointing at a subsector.
std::string nodesLump(std::size_t count, std::size_t subsectorCount);
// REJECT: one bit per pair of sectors, (sectors² + 7) / 8 bytes, all clear.
std::string rejectLump(std::size_t sectorCount);
// BLOCKMAP: a grid of `columns` × `rows` blocks, each listing a few of `lineCount` lines.
std::string blockmapLump(std::size_t columns, std::size_t rows, std::size_t lineCount);
// BEHAVIOR: a compiled script object holding `scriptCount` empty scripts.
std::string behaviorLump(std::size_t scriptCount);

}  // namespace wadbuilder
