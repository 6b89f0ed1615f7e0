// Writes the bundled samples: HEXSAMPL.WAD, HEXSMALL.WAD, HEXKEEP.WAD and SAMPLES.DIR.
// Usage: make_samples FOLDER. The output is the same bytes on every run.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/wad_builder.h"
#include "tools/wad_builder_listing.h"
#include "tools/wad_builder_sketch.h"

using wadbuilder::Linedef;
using wadbuilder::MapSketch;
using wadbuilder::Point;
using wadbuilder::Sector;
using wadbuilder::Thing;
using wadbuilder::WadBuilder;

namespace {

// Flag words: skill bits 0-2, class bits 5-7 (F, C, M), mode bits 8-10 (single, coop, deathmatch).
constexpr uint16_t allSkills = 0x0007;
constexpr uint16_t fighter = 0x0020;
constexpr uint16_t cleric = 0x0040;
constexpr uint16_t mage = 0x0080;
constexpr uint16_t allClasses = fighter | cleric | mage;
constexpr uint16_t single = 0x0100;
constexpr uint16_t coop = 0x0200;
constexpr uint16_t deathmatch = 0x0400;
constexpr uint16_t allModes = single | coop | deathmatch;
constexpr uint16_t everywhere = allModes | allClasses | allSkills;

// Line specials that the census counts.
constexpr uint8_t lockedDoor = 13;
constexpr uint8_t exitMap = 74;
constexpr uint8_t endGame = 75;
// Line specials that count nothing: a script call, an open door, a raised door, a lowered floor.
constexpr uint8_t scriptCall = 80;
constexpr uint8_t doorOpen = 11;
constexpr uint8_t doorRaise = 12;
constexpr uint8_t floorLower = 21;

// Things are laid out on a grid so that no two share a spot.
struct ThingList {
  std::vector<Thing> things;

  void add(uint16_t type, uint16_t flags) {
    Thing t;
    const auto i = static_cast<int>(things.size());
    t.x = static_cast<int16_t>(-1024 + (i % 32) * 64);
    t.y = static_cast<int16_t>(-1024 + (i / 32) * 64);
    t.angle = static_cast<uint16_t>((i % 8) * 45);
    t.type = type;
    t.flags = flags;
    things.push_back(t);
  }
  void addEach(std::initializer_list<uint16_t> types, uint16_t flags) {
    for (uint16_t type : types) add(type, flags);
  }
};

// One line of a map: its special and, for a locked door, the key in its fourth argument.
struct LineSetup {
  uint8_t special = 0;
  uint8_t key = 0;
};

// A closed loop of lines, one per setup in order.
std::vector<Linedef> lineLoop(const std::vector<LineSetup>& setups) {
  std::vector<Linedef> lines;
  const auto n = static_cast<uint16_t>(setups.size());
  for (uint16_t i = 0; i < n; ++i) {
    Linedef l;
    l.v1 = i;
    l.v2 = static_cast<uint16_t>((i + 1) % n);
    // Plain lines block; special lines are used by the player.
    l.flags = setups[i].special == 0 ? 0x0001 : 0x0400;
    l.special = setups[i].special;
    if (setups[i].special == lockedDoor) {
      l.args = {static_cast<uint8_t>(i), 16, 150, setups[i].key, 0};
    } else if (setups[i].special == exitMap) {
      l.args = {2, 0, 0, 0, 0};
    } else if (setups[i].special != 0) {
      l.args = {static_cast<uint8_t>(i), 8, 0, 0, 0};
    }
    l.front = i;
    lines.push_back(l);
  }
  return lines;
}

// Plain lines padding a map out to a plausible size.
void addPlainLines(std::vector<LineSetup>& setups, std::size_t count) { setups.insert(setups.end(), count, LineSetup{}); }

// Sectors with the given specials, their heights, flats and light varied.
std::vector<Sector> sectorsWith(std::initializer_list<uint16_t> specials) {
  static constexpr const char* floors[] = {"F_009", "F_022", "F_032", "X_005"};
  std::vector<Sector> sectors;
  for (uint16_t special : specials) {
    Sector s;
    const auto i = sectors.size();
    s.floorHeight = static_cast<int16_t>((i % 4) * 8);
    s.ceilingHeight = static_cast<int16_t>(128 + (i % 3) * 32);
    s.floorTexture = floors[i % 4];
    s.ceilingTexture = "F_042";
    s.light = static_cast<int16_t>(128 + (i % 5) * 16);
    s.special = special;
    s.tag = static_cast<uint16_t>(special == 0 ? 0 : i + 1);
    sectors.push_back(s);
  }
  return sectors;
}

// Every catalogue type once: the weapons for their own class only, the rest everywhere,
// and three types that the catalogue does not list.
std::vector<Thing> tourThings() {
  ThingList list;
  list.addEach({1, 2, 3, 4}, everywhere);
  list.add(11, deathmatch | allClasses | allSkills);
  list.addEach({10030, 10060, 31, 8080, 121, 120, 8020, 107, 115, 34, 10011, 114, 254, 10080, 10100, 10101,
                10102, 10200, 10090, 10091},
               everywhere);
  list.addEach({8010, 123, 12, 13, 16}, allModes | fighter | allSkills);
  list.addEach({10, 8009, 18, 19, 20}, allModes | cleric | allSkills);
  list.addEach({53, 8040, 21, 22, 23}, allModes | mage | allSkills);
  list.addEach({122, 124, 8004, 8003}, everywhere);
  list.addEach({81, 82, 32, 10120, 8005, 8007, 8006, 8008, 8041, 30, 33, 36, 83, 84, 8002, 10040, 10110, 8000, 86},
               everywhere);
  list.addEach({9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 5, 9014, 9015, 9016, 9017, 9018,
                9019, 9020, 9021, 8104},
               everywhere);
  list.addEach({8030, 8031, 8032, 8033, 8034, 8035, 8036, 8037, 8038, 8039, 8200}, everywhere);
  list.addEach({0, 9013, 140}, everywhere);
  return list.things;
}

// The flag combinations that change what is counted, each on a type of its own.
std::vector<Thing> flagMatrixThings() {
  ThingList list;
  list.addEach({1, 2, 3, 4}, everywhere);
  list.addEach({11, 11, 11, 11}, deathmatch | allClasses | allSkills);
  // Ettins: every skill-bit pattern, the empty one included.
  for (uint16_t skills = 0; skills <= allSkills; ++skills) list.add(10030, allModes | allClasses | skills);
  // Mesh armor: every class-bit pattern, the empty one included.
  for (uint16_t classes : {0x00, 0x20, 0x40, 0x80, 0x60, 0xC0, 0xA0, 0xE0})
    list.add(8005, static_cast<uint16_t>(allModes | classes | allSkills));
  // Afrits: every mode-bit pattern, the empty one included.
  for (uint16_t modes : {0x000, 0x100, 0x200, 0x400, 0x300, 0x600, 0x500, 0x700})
    list.add(10060, static_cast<uint16_t>(modes | allClasses | allSkills));
  // Crystal vials in single player: ignored bits 3, 4 and 11-15, and no skill bit at all.
  list.add(81, single | allClasses | 0x0008);
  list.add(81, single | allClasses | 0x0010);
  list.add(81, 0xF800 | single | allClasses | allSkills);
  list.add(81, single | allClasses);
  // One weapon for each class alone.
  list.add(8010, allModes | fighter | allSkills);
  list.add(10, allModes | cleric | allSkills);
  list.add(53, allModes | mage | allSkills);
  // Classes and skills together.
  list.add(107, allModes | fighter | cleric | 0x0001);
  list.add(107, allModes | fighter | mage | 0x0004);
  list.add(114, allModes | cleric | 0x0002);
  list.add(8041, coop | mage | allSkills);
  // The two spike types share one slot.
  list.addEach({10090, 10091}, everywhere);
  list.addEach({8031, 8039}, everywhere);
  // Counted nowhere: unlisted types, and a listed type with no flags.
  list.addEach({9013, 0}, everywhere);
  list.add(10030, 0x0000);
  return list.things;
}

// A small map's worth: skill-dependent monsters, armor for one class, health, artifacts, a key.
std::vector<Thing> episodeThings() {
  ThingList list;
  list.add(1, everywhere);
  list.addEach({2, 3, 4}, coop | allClasses | allSkills);
  list.add(10030, allModes | allClasses | 0x0001);
  list.add(10030, allModes | allClasses | 0x0002);
  list.add(10030, allModes | allClasses | 0x0004);
  list.add(8020, allModes | allClasses | 0x0006);
  list.add(34, allModes | allClasses | 0x0004);
  list.add(8008, allModes | mage | allSkills);
  list.add(8007, allModes | fighter | allSkills);
  list.add(8006, allModes | cleric | 0x0003);
  list.addEach({32, 82, 82, 9002, 9003, 8200}, everywhere);
  return list.things;
}

// The second sample's one map.
std::vector<Thing> smallThings() {
  ThingList list;
  list.addEach({1, 2, 3, 4}, everywhere);
  list.addEach({11, 11}, deathmatch | allClasses | allSkills);
  list.add(10030, allModes | allClasses | 0x0003);
  list.add(10030, allModes | allClasses | 0x0004);
  list.add(10060, everywhere);
  list.addEach({81, 81, 8005, 122, 8030, 9013}, everywhere);
  return list.things;
}

// Lump text with CR LF line ends, as the game's tools wrote it.
std::string crlfLines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string sampleMapInfo() {
  return crlfLines({
      ";  Sample maps for the census tools",
      "",
      "map 1 \"Hall of Tallies\"",
      "warptrans 1",
      "next 2",
      "cluster 1",
      "sky1 SKY2 0",
      "lightning",
      "music HALLS",
      "cdtrack 13",
      "",
      "map 2 \"Matrix of Flags\"",
      "warptrans 2",
      "next 1",
      "cluster 1",
      "sky1 SKY1 0",
      "sky2 SKY3 0",
      "doublesky",
      "music CRYPTS",
      "cdtrack 14",
  });
}

std::string smallMapInfo() {
  return crlfLines({
      "map 1 \"Small Keep\"",
      "warptrans 1",
      "next 1",
      "cluster 1",
      "sky1 SKY1 0",
      "music KEEP",
  });
}

std::string sampleWad() {
  WadBuilder wad;
  wad.add("MAPINFO", sampleMapInfo());

  std::vector<LineSetup> tour = {{exitMap},     {lockedDoor, 1}, {lockedDoor, 4}, {lockedDoor, 4}, {lockedDoor, 0},
                                {lockedDoor, 12}, {28},         {42},            {43},            {44},
                                {45},          {46},           {94},            {70},            {71},
                                {scriptCall},  {doorOpen},     {doorRaise},     {floorLower}};
  addPlainLines(tour, 21);
  wad.addMap("MAP01", tourThings(), lineLoop(tour), sectorsWith({0, 0, 201, 224, 457, 200, 225, 1, 0, 0}));

  std::vector<LineSetup> matrix = {{exitMap},        {exitMap},       {endGame},       {lockedDoor, 2},
                                  {lockedDoor, 3},  {lockedDoor, 11}, {lockedDoor, 0}, {lockedDoor, 12},
                                  {lockedDoor, 2},  {94},            {28},            {70},
                                  {70},             {70},            {scriptCall},    {doorRaise}};
  addPlainLines(matrix, 24);
  wad.addMap("MAP02", flagMatrixThings(), lineLoop(matrix),
             sectorsWith({210, 220, 0x0100 | 205, 0x0200 | 224, 200, 225, 0x0100 | 200, 0, 0, 0, 0, 0}));

  std::vector<LineSetup> episode = {{endGame}, {lockedDoor, 10}, {lockedDoor, 7}, {71}, {45}, {doorOpen}};
  addPlainLines(episode, 14);
  // A REJECT in which sectors 0 and 4, and 1 and 3, cannot see each other.
  std::string reject = {'\x10', '\x01', '\x11', '\x00'};
  wad.addMap("E1M1", episodeThings(), lineLoop(episode), sectorsWith({201, 0, 0, 230, 1}), reject);
  return wad.bytes();
}

std::string smallWad() {
  WadBuilder wad;
  wad.add("MAPINFO", smallMapInfo());
  std::vector<LineSetup> lines = {{exitMap}, {lockedDoor, 1}, {70}};
  addPlainLines(lines, 9);
  wad.addMap("MAP01", smallThings(), lineLoop(lines), sectorsWith({0, 205, 0, 0}));
  return wad.bytes();
}

// A thing at a chosen spot.
Thing placed(uint16_t type, int16_t x, int16_t y, uint16_t flags) {
  Thing t;
  t.x = x;
  t.y = y;
  t.type = type;
  t.flags = flags;
  return t;
}

// A small keep with real rooms, for the map pictures: a hall with the starts,
// an exit room to the east, a lift (a moving floor) to the north behind a
// fire-locked door, a steel-locked door to a west room with a teleporter pad,
// and a crusher room to the south with the game's end.
std::string keepWad() {
  constexpr uint8_t crusher = 42;
  constexpr uint8_t teleport = 70;
  constexpr uint16_t moverScrollNorth = 201;
  auto room = [](uint16_t special = 0) {
    Sector s;
    s.special = special;
    return s;
  };
  MapSketch sketch;
  sketch.sector(room(), {{0, 0}, {0, 256}, {0, 512}, {0, 768}, {384, 768}, {640, 768}, {1024, 768}, {1024, 512},
                         {1024, 256}, {1024, 0}, {768, 0}, {256, 0}});
  sketch.sector(room(), {{1024, 128}, {1024, 256}, {1024, 512}, {1024, 640}, {1536, 640}, {1536, 448},
                         {1536, 320}, {1536, 128}});
  sketch.sector(room(moverScrollNorth), {{384, 768}, {384, 1024}, {640, 1024}, {640, 768}});
  sketch.sector(room(), {{384, 1024}, {384, 1280}, {640, 1280}, {640, 1024}});
  sketch.sector(room(), {{-64, 256}, {-64, 512}, {0, 512}, {0, 256}});
  sketch.sector(room(), {{-576, 128}, {-576, 640}, {-64, 640}, {-64, 512}, {-64, 256}, {-64, 128}},
                {{{-384, 320}, {-256, 320}, {-256, 448}, {-384, 448}}});
  sketch.sector(room(), {{-384, 320}, {-384, 448}, {-256, 448}, {-256, 320}});
  sketch.sector(room(), {{256, -384}, {256, 0}, {768, 0}, {768, -384}, {576, -384}, {448, -384}});

  sketch.special({1536, 448}, {1536, 320}, exitMap, {2, 0, 0, 0, 0});
  sketch.special({384, 1024}, {640, 1024}, lockedDoor, {3, 16, 150, 4, 0});
  sketch.special({0, 256}, {0, 512}, lockedDoor, {5, 16, 150, 1, 0});
  for (auto [a, b] : {std::pair<Point, Point>{{-384, 320}, {-384, 448}}, {{-384, 448}, {-256, 448}},
                      {{-256, 448}, {-256, 320}}, {{-256, 320}, {-384, 320}}}) {
    sketch.special(a, b, teleport, {1, 0, 0, 0, 0});
  }
  sketch.special({256, 0}, {768, 0}, crusher, {7, 8, 10, 0, 0});
  sketch.special({576, -384}, {448, -384}, endGame);

  std::vector<Thing> things = {
      placed(1, 128, 128, everywhere),
      placed(2, 192, 128, coop | allClasses | allSkills),
      placed(3, 128, 192, coop | allClasses | allSkills),
      placed(4, 192, 192, coop | allClasses | allSkills),
      placed(11, 896, 640, deathmatch | allClasses | allSkills),
      // Ettins that thicken with the skill.
      placed(10030, 600, 400, everywhere),
      placed(10030, 700, 520, allModes | allClasses | 0x0006),
      placed(10030, 820, 300, allModes | allClasses | 0x0004),
      placed(10030, 460, 560, allModes | allClasses | 0x0004),
      placed(107, 1300, 260, everywhere),
      placed(107, 1300, 520, allModes | allClasses | 0x0006),
      placed(10060, -400, 200, everywhere),
      placed(10060, -160, 580, allModes | allClasses | 0x0006),
      placed(8020, 512, 900, everywhere),
      placed(31, 512, -200, allModes | allClasses | 0x0004),
      placed(34, 350, -300, allModes | allClasses | 0x0006),
      placed(122, 300, 600, everywhere),
      placed(124, 700, 660, everywhere),
      placed(122, -500, 560, everywhere),
      placed(8010, 1420, 560, allModes | fighter | allSkills),
      placed(81, 900, 100, everywhere),
      placed(81, 950, 100, allModes | allClasses | 0x0003),
      placed(82, -500, 200, everywhere),
      placed(8005, 1440, 200, allModes | allClasses | allSkills),
      placed(32, 512, 1150, everywhere),
      placed(9002, 600, 1180, everywhere),
      placed(8104, 420, 1180, everywhere),
      placed(8030, 400, -300, everywhere),
      placed(8033, -500, 400, everywhere),
      // A decoration: not in the catalogue, so not drawn.
      placed(140, 512, 384, everywhere),
  };
  WadBuilder wad;
  sketch.addTo(wad, "MAP01", things);
  return wad.bytes();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  try {
    const std::string sample = sampleWad();
    const std::string small = smallWad();
    // A read-me that the listing names but the samples do not ship: the listing must skip it.
    constexpr uint64_t readmeSize = 1187;
    const std::string listing = wadbuilder::dirWideListing(
        "HEXEN", "C:\\HEXEN\\SAMPLES",
        {{".", 0, true}, {"..", 0, true}, {"HEXSAMPL.WAD", sample.size()}, {"HEXSMALL.WAD", small.size()},
         {"README.TXT", readmeSize}},
        41'680'896);
    writeFile(folder + "/HEXSAMPL.WAD", sample);
    writeFile(folder + "/HEXSMALL.WAD", small);
    writeFile(folder + "/HEXKEEP.WAD", keepWad());
    writeFile(folder + "/SAMPLES.DIR", listing);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_samples: %s\n", e.what());
    return 1;
  }
  return 0;
}
