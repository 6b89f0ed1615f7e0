#pragma once

#include <string>
#include <vector>

#include "census/examination_options.h"
#include "pictures/map_collector.h"
#include "tools/wad_builder.h"
#include "tools/wad_builder_sketch.h"
#include "wad/wad_reader.h"

namespace pictures {

// Flag words: skills 0-2, classes 5-7 (F, C, M), modes 8-10 (single, coop, deathmatch).
inline constexpr uint16_t kEverywhere = 0x07E7;

inline wadbuilder::Thing thingAt(uint16_t type, int16_t x, int16_t y, uint16_t flags) {
  wadbuilder::Thing t;
  t.x = x;
  t.y = y;
  t.type = type;
  t.flags = flags;
  return t;
}

// Three rooms of known geometry. A (0,0)-(512,512) has an end on its west
// wall and, on its south wall, a locked door naming no key; B to its north
// (256,512)-(512,768) has a moving floor, a teleporter on its west wall, a
// door locked with key 2 (C) on its north wall and a crusher on the line it
// shares with A; C to the east (512,0)-(768,256) has the exit on its east
// wall and a door locked with key 4 (F) on the line it shares with A.
// Twelve lines, four of them beside the moving floor.
inline wadbuilder::MapSketch threeRooms() {
  wadbuilder::MapSketch sketch;
  wadbuilder::Sector plain;
  wadbuilder::Sector mover;
  mover.special = 0x0100 | 201;  // a mover by its low byte
  sketch.sector(plain, {{0, 0}, {0, 512}, {256, 512}, {512, 512}, {512, 256}, {512, 0}});
  sketch.sector(mover, {{256, 512}, {256, 768}, {512, 768}, {512, 512}});
  sketch.sector(plain, {{512, 0}, {512, 256}, {768, 256}, {768, 0}});
  sketch.special({0, 0}, {0, 512}, 75);
  sketch.special({512, 0}, {0, 0}, 13, {1, 16, 150, 0, 0});
  sketch.special({256, 512}, {512, 512}, 94, {1, 8, 10, 0, 0});
  sketch.special({256, 512}, {256, 768}, 71, {0, 0, 0, 0, 0});
  sketch.special({256, 768}, {512, 768}, 13, {2, 16, 150, 2, 0});
  sketch.special({512, 256}, {512, 0}, 13, {3, 16, 150, 4, 0});
  sketch.special({768, 256}, {768, 0}, 74, {2, 0, 0, 0, 0});
  return sketch;
}

// Things of every row, some for one mode, class or skill only, and two that
// count nowhere (a type outside the catalogue, a thing without flags). The
// key lies outside every room, at the top right of the bounds.
inline std::vector<wadbuilder::Thing> threeRoomThings() {
  return {
      thingAt(1, 64, 64, kEverywhere),
      thingAt(2, 128, 64, 0x02E7),
      thingAt(11, 192, 64, 0x04E7),
      thingAt(10030, 300, 300, 0x07E1),
      thingAt(10030, 340, 300, 0x07E4),
      thingAt(107, 600, 128, 0x0727),
      thingAt(10060, 400, 650, 0x07E0),
      thingAt(122, 100, 400, kEverywhere),
      thingAt(8010, 150, 400, 0x0727),
      thingAt(81, 200, 400, kEverywhere),
      thingAt(8005, 250, 400, 0x0287),
      thingAt(9002, 300, 400, kEverywhere),
      thingAt(8031, 700, 600, kEverywhere),
      thingAt(140, 350, 400, kEverywhere),
      thingAt(10030, 400, 400, 0x0000),
  };
}

inline std::string threeRoomWad(const std::string& marker = "MAP01") {
  wadbuilder::WadBuilder wad;
  threeRooms().addTo(wad, marker, threeRoomThings());
  return wad.bytes();
}

// The maps of a WAD held in memory, collected for the options.
inline std::vector<CollectedMap> collectFrom(const std::string& wadBytes, const census::ExaminationOptions& options) {
  wad::WadReader reader;
  wad::WadContext context;
  reader.openSource(platform::makeMemorySource(wadBytes));
  context.header = reader.readHeader();
  std::vector<CollectedMap> maps;
  collectMaps(reader, context, options, [&](CollectedMap& map) { maps.push_back(map); });
  return maps;
}

inline census::ExaminationOptions optionsOf(int mode, int classChoice, int myClass, int16_t skill) {
  census::ExaminationOptions options;
  options.playerMode = mode;
  options.classChoice = classChoice;
  options.myClass = myClass;
  options.skillChoice = skill;
  return options;
}

}  // namespace pictures
