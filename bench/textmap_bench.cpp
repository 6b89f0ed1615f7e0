// Times the TEXTMAP census: the first map of a WAD in UDMF form, its blocks
// repeated to a TEXTMAP of at least MEGABYTES MiB (default 10), counted
// through the WAD reader in memory, RUNS times (default 15).
//   textmap_bench WAD [MEGABYTES [RUNS]]
// Make the WAD with: make_bench_wads megawad BENCH.WAD 1

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "census/textmap_census.h"
#include "tools/udmf_conversion.h"
#include "tools/wad_builder.h"

namespace {

std::string readWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The first TEXTMAP of a UDMF WAD.
std::string firstTextmap(const std::string& wad) {
  wad::WadReader reader;
  reader.openSource(platform::makeMemorySource(wad));
  wad::WadContext context;
  context.header = reader.readHeader();
  std::string textmap;
  wad::LumpHandlers handlers;
  handlers.beforeEntry = [&textmap](wad::WadReader& r, wad::WadContext& c) {
    if (!textmap.empty() || wad::trimmedName(c.entry.name) != "TEXTMAP") return;
    textmap.resize(c.entry.size);
    r.read(c.entry.offset, std::span<uint8_t>(reinterpret_cast<uint8_t*>(textmap.data()), textmap.size()));
  };
  reader.walk(context, handlers);
  return textmap;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: textmap_bench WAD [MEGABYTES [RUNS]]\n");
    return 2;
  }
  try {
    const size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    const std::string map = firstTextmap(wadbuilder::udmfWadOf(readWhole(argv[1])));
    if (map.empty()) throw std::runtime_error("no map in " + std::string(argv[1]));

    // One namespace, then the map's blocks again and again.
    const std::string head = "namespace = \"hexen\";\n";
    const std::string blocks = map.substr(map.find(head) + head.size());
    std::string textmap = head;
    while (textmap.size() < megabytes * 1024 * 1024) textmap += blocks;

    wad::WadReader reader;
    reader.openSource(platform::makeMemorySource(std::string("PWAD\0\0\0\0\0\0\0\0", 12) + textmap));
    wad::DirectoryEntry entry;
    entry.offset = 12;
    entry.size = static_cast<uint32_t>(textmap.size());

    census::ExaminationOptions options;
    options.playerMode = 1;
    options.classChoice = 6;
    options.myClass = 1;
    options.skillChoice = 7;
    std::vector<double> times;
    uint64_t check = 0;
    for (int run = 0; run <= runs; ++run) {
      census::ThingCensus things;
      census::LineCensus lines;
      auto start = std::chrono::steady_clock::now();
      census::TextmapOutcome outcome = census::tallyTextmap(reader, entry, options, things, lines);
      auto stop = std::chrono::steady_clock::now();
      if (!outcome.hexen || outcome.syntaxErrorLine) throw std::runtime_error("the TEXTMAP did not parse");
      check = lines.crushers + lines.movers + things.counts[0][1];
      // The first run warms the caches and is not counted.
      if (run > 0) times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double mib = static_cast<double>(textmap.size()) / (1024.0 * 1024.0);
    std::printf("TEXTMAP census: %.1f MiB (%zu copies of a %.2f MiB map), %d runs\n", mib,
                (textmap.size() - head.size()) / blocks.size(), static_cast<double>(map.size()) / (1024.0 * 1024.0),
                runs);
    std::printf("  median %.1f ms, fastest %.1f ms, %.0f MiB/s, %.1f ms per 10 MiB (check %llu)\n", median,
                times.front(), mib / (median / 1000.0), median * 10.0 / mib, static_cast<unsigned long long>(check));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "textmap_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
