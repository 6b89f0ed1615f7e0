// Writes the benchmark's inputs, the same bytes on every run:
//   make_bench_wads megawad PATH MAPS   one WAD of MAPS large maps and a MAPINFO lump
//   make_bench_wads listing DIR COUNT   COUNT small WADs W0001.WAD ... and LISTING.DIR naming them
// WADs are written lump by lump, so memory stays at about one map whatever their size.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/wad_builder.h"
#include "tools/wad_builder_listing.h"
#include "tools/wad_builder_map_lumps.h"
#include "tools/wad_builder_stream.h"

using wadbuilder::Linedef;
using wadbuilder::Sector;
using wadbuilder::Thing;
using wadbuilder::WadStreamWriter;

namespace {

// A fixed-seed generator (splitmix64): the same numbers on every platform.
struct Random {
  uint64_t state;

  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // A number from 0 to bound - 1.
  uint32_t below(uint32_t bound) { return static_cast<uint32_t>(next() % bound); }
  // True with a chance of `percent` in a hundred.
  bool chance(uint32_t percent) { return below(100) < percent; }
  template <typename T, std::size_t N>
  T pick(const T (&items)[N]) {
    return items[below(N)];
  }
};

// Record counts of one map.
struct MapShape {
  uint32_t things;
  uint32_t lines;
  uint32_t sidedefs;
  uint32_t vertexes;
  uint32_t segs;
  uint32_t subsectors;
  uint32_t nodes;
  uint32_t sectors;
  uint32_t blockColumns;
  uint32_t scripts;
};

constexpr MapShape largeMap{3000, 8000, 12000, 7000, 20000, 6000, 6000, 1200, 48, 40};

// The types of the thing catalogue, and some that it does not list (decorations, map spots).
constexpr uint16_t catalogueTypes[] = {
    1,     2,     3,     4,     11,    10030, 10060, 31,    8080,  121,   120,   8020,  107,   115,   34,    10011,
    114,   254,   10080, 10100, 10101, 10102, 10200, 10090, 10091, 8010,  123,   12,    13,    16,    10,    8009,
    18,    19,    20,    53,    8040,  21,    22,    23,    122,   124,   8004,  8003,  81,    82,    32,    10120,
    8005,  8007,  8006,  8008,  8041,  30,    33,    36,    83,    84,    8002,  10040, 10110, 8000,  86,    9002,
    9003,  9004,  9005,  9006,  9007,  9008,  9009,  9010,  9011,  9012,  5,     9014,  9015,  9016,  9017,  9018,
    9019,  9020,  9021,  8104,  8030,  8031,  8032,  8033,  8034,  8035,  8036,  8037,  8038,  8039,  8200};
constexpr uint16_t unlistedTypes[] = {0, 9013, 140, 8064, 8502, 9001, 10225, 24, 25, 116};

// Line specials, mostly scripts, doors and floors that count nothing; some locked
// doors, teleporters and crushers. Exits and ends are placed by themselves.
constexpr uint8_t lineSpecials[] = {80, 80, 80, 80, 80, 80, 80, 80, 11, 11, 11, 11, 12, 12, 12, 12, 21,
                                    21, 21, 62, 62, 62, 13, 13, 70, 71, 28, 42, 43, 44, 45, 46, 94};
constexpr uint8_t exitMap = 74;
constexpr uint8_t endGame = 75;
// Sector specials: movers (low byte 201 to 224, also with a high byte) and others.
constexpr uint16_t otherSectorSpecials[] = {200, 225, 1, 2, 3, 26, 115, 198, 0x0100 | 200};
constexpr const char* flats[] = {"F_009", "F_022", "F_032", "X_005", "F_042", "F_089"};

// Mostly things present everywhere, as in real maps, with every other pattern mixed in.
uint16_t thingFlags(Random& random) {
  uint16_t skills = random.chance(60) ? 0x0007 : static_cast<uint16_t>(random.below(8));
  uint16_t classes = random.chance(70) ? 0x00E0 : static_cast<uint16_t>(random.below(8) << 5);
  uint16_t modes = random.chance(60) ? 0x0700 : static_cast<uint16_t>(random.below(8) << 8);
  // Now and then bits that the census ignores: 3, 4 (dormant, ambush) and 11 to 15.
  uint16_t ignored = random.chance(5) ? static_cast<uint16_t>(random.below(0x10000) & 0xF818) : 0;
  return static_cast<uint16_t>(skills | classes | modes | ignored);
}

// Things scattered over the map, most of catalogue types.
std::vector<Thing> makeThings(const MapShape& shape, Random& random) {
  std::vector<Thing> things(shape.things);
  for (Thing& t : things) {
    t.x = static_cast<int16_t>(static_cast<int>(random.below(32000)) - 16000);
    t.y = static_cast<int16_t>(static_cast<int>(random.below(32000)) - 16000);
    t.angle = static_cast<uint16_t>(random.below(8) * 45);
    t.type = random.chance(85) ? random.pick(catalogueTypes) : random.pick(unlistedTypes);
    t.flags = thingFlags(random);
  }
  return things;
}

// Gives a line its special and arguments; such lines are used by the player.
void setSpecial(Linedef& line, uint8_t special, Random& random) {
  line.special = special;
  // A locked door's key is its fourth argument; 0 and 12 name no key.
  line.args = {static_cast<uint8_t>(random.below(256)), 16, 150,
               static_cast<uint8_t>(special == 13 ? random.below(13) : 0), 0};
  line.flags = static_cast<uint16_t>(line.flags | 0x0400);
}

// Lines along the vertexes, the first ones two-sided, a few with specials.
std::vector<Linedef> makeLines(const MapShape& shape, Random& random) {
  // The sidedefs beyond one per line are the back sides of two-sided lines.
  const uint32_t twoSided = shape.sidedefs > shape.lines ? shape.sidedefs - shape.lines : 0;
  std::vector<Linedef> lines(shape.lines);
  for (uint32_t i = 0; i < shape.lines; ++i) {
    Linedef& l = lines[i];
    l.v1 = static_cast<uint16_t>(i % shape.vertexes);
    l.v2 = static_cast<uint16_t>((i + 1 + random.below(3)) % shape.vertexes);
    l.front = static_cast<uint16_t>(i);
    if (i < twoSided) {
      l.back = static_cast<uint16_t>(shape.lines + i);
      l.flags = 0x0004;
    } else {
      l.flags = 0x0001;
    }
    if (random.chance(4)) setSpecial(l, random.pick(lineSpecials), random);
  }
  // One to three exits, and now and then the end of the game.
  for (uint32_t n = 1 + random.below(3); n > 0; --n) setSpecial(lines[random.below(shape.lines)], exitMap, random);
  if (random.chance(10)) setSpecial(lines[random.below(shape.lines)], endGame, random);
  return lines;
}

// Sectors of varied heights and flats, some of them movers.
std::vector<Sector> makeSectors(const MapShape& shape, Random& random) {
  std::vector<Sector> sectors(shape.sectors);
  for (Sector& s : sectors) {
    s.floorHeight = static_cast<int16_t>(static_cast<int>(random.below(64)) * 8 - 256);
    s.ceilingHeight = static_cast<int16_t>(s.floorHeight + 64 + static_cast<int>(random.below(24)) * 8);
    s.floorTexture = random.pick(flats);
    s.ceilingTexture = random.pick(flats);
    s.light = static_cast<int16_t>(96 + random.below(160));
    if (random.chance(8)) {
      s.special = static_cast<uint16_t>(201 + random.below(24));
      if (random.chance(20)) s.special = static_cast<uint16_t>(s.special | 0x0100);
    } else if (random.chance(10)) {
      s.special = random.pick(otherSectorSpecials);
    }
    s.tag = static_cast<uint16_t>(s.special == 0 ? 0 : random.below(100) + 1);
  }
  return sectors;
}

// A REJECT with a sparse scatter of set bits: sectors that cannot see each other.
std::string makeReject(const MapShape& shape, Random& random) {
  std::string reject = wadbuilder::rejectLump(shape.sectors);
  for (char& byte : reject) {
    if (random.chance(10)) byte = static_cast<char>(1u << random.below(8));
  }
  return reject;
}

// Map markers: Hexen numbers maps 1 to 99, so beyond that the numbers start over.
std::string markerName(uint32_t index) {
  char name[8];
  std::snprintf(name, sizeof name, "MAP%02u", index % 99 + 1);
  return name;
}

// A marker and the eleven lumps of a map, in the order a node builder writes them.
void writeMap(WadStreamWriter& wad, const std::string& marker, const MapShape& shape, Random& random) {
  wad.add(marker, {});
  wad.add("THINGS", wadbuilder::thingsLump(makeThings(shape, random)));
  wad.add("LINEDEFS", wadbuilder::linedefsLump(makeLines(shape, random)));
  wad.add("SIDEDEFS", wadbuilder::sidedefsLump(shape.sidedefs, shape.sectors));
  wad.add("VERTEXES", wadbuilder::vertexesLump(shape.vertexes));
  wad.add("SEGS", wadbuilder::segsLump(shape.segs, shape.lines, shape.vertexes));
  wad.add("SSECTORS", wadbuilder::subsectorsLump(shape.subsectors, shape.segs));
  wad.add("NODES", wadbuilder::nodesLump(shape.nodes, shape.subsectors));
  wad.add("SECTORS", wadbuilder::sectorsLump(makeSectors(shape, random)));
  wad.add("REJECT", makeReject(shape, random));
  wad.add("BLOCKMAP", wadbuilder::blockmapLump(shape.blockColumns, shape.blockColumns, shape.lines));
  wad.add("BEHAVIOR", wadbuilder::behaviorLump(shape.scripts));
}

// MAPINFO text with one entry per map, CR LF line ends.
std::string mapInfo(uint32_t mapCount, std::string_view title) {
  std::string out = ";  ";
  out += title;
  out += "\r\n\r\n";
  for (uint32_t i = 0; i < mapCount; ++i) {
    const uint32_t number = i % 99 + 1;
    const std::string n = std::to_string(number);
    out += "map " + n + " \"Benchmark Map " + std::to_string(i + 1) + "\"\r\n";
    out += "warptrans " + n + "\r\n";
    out += "next " + std::to_string(number % 99 + 1) + "\r\n";
    out += "cluster " + std::to_string(i / 10 + 1) + "\r\n";
    out += "sky1 SKY" + std::to_string(i % 4 + 1) + " 0\r\n";
    if (i % 3 == 0) out += "lightning\r\n";
    out += "music BENCH" + std::to_string(i % 10) + "\r\n\r\n";
  }
  return out;
}

// The megawad: MAPINFO, then the maps, streamed.
void writeMegawad(const std::string& path, uint32_t mapCount) {
  WadStreamWriter wad(path);
  wad.add("MAPINFO", mapInfo(mapCount, "Benchmark megawad"));
  for (uint32_t i = 0; i < mapCount; ++i) {
    // Each map has its own seed, so a smaller megawad is the start of a larger one.
    Random random{0x4D41505300000000ULL + i};
    writeMap(wad, markerName(i), largeMap, random);
  }
  wad.finish();
}

// A small map of a few hundred things and lines, sized at random.
MapShape smallMap(Random& random) {
  MapShape shape{};
  shape.things = 50 + random.below(350);
  shape.lines = 100 + random.below(900);
  shape.sidedefs = shape.lines + shape.lines / 2;
  shape.vertexes = shape.lines * 7 / 8;
  shape.segs = shape.lines * 5 / 2;
  shape.subsectors = shape.lines * 3 / 4;
  shape.nodes = shape.subsectors - 1;
  shape.sectors = 20 + random.below(130);
  shape.blockColumns = 8 + random.below(16);
  shape.scripts = 1 + random.below(10);
  return shape;
}

// The small WADs, then the listing that names them with their real sizes.
void writeListing(const std::string& folder, uint32_t count) {
  std::filesystem::create_directories(folder);
  std::vector<wadbuilder::ListedFile> files = {{".", 0, true}, {"..", 0, true}};
  for (uint32_t w = 1; w <= count; ++w) {
    char name[16];
    std::snprintf(name, sizeof name, "W%04u.WAD", w);
    const std::string path = folder + "/" + name;
    Random random{0x5741440000000000ULL + w};
    const uint32_t maps = 1 + random.below(3);
    {
      WadStreamWriter wad(path);
      wad.add("MAPINFO", mapInfo(maps, name));
      for (uint32_t m = 0; m < maps; ++m) {
        const MapShape shape = smallMap(random);
        writeMap(wad, markerName(m), shape, random);
      }
      wad.finish();
    }
    files.push_back({name, std::filesystem::file_size(path), false});
  }
  const std::string listing = wadbuilder::dirWideListing("BENCH", "C:\\BENCH\\WADS", files, 1'073'709'056);
  std::ofstream out(folder + "/LISTING.DIR", std::ios::binary | std::ios::trunc);
  out.write(listing.data(), static_cast<std::streamsize>(listing.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + folder + "/LISTING.DIR");
}

// A whole number above 0, nothing else.
bool parseCount(std::string_view text, uint32_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value > 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: make_bench_wads megawad PATH MAPS\n"
               "       make_bench_wads listing DIR COUNT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return usage();
  const std::string_view mode = argv[1];
  uint32_t count = 0;
  if (!parseCount(argv[3], count)) return usage();
  try {
    if (mode == "megawad") {
      writeMegawad(argv[2], count);
    } else if (mode == "listing") {
      writeListing(argv[2], count);
    } else {
      return usage();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_wads: %s\n", e.what());
    return 1;
  }
  return 0;
}
