// Times three ways of reading the lumps a census reads (THINGS, LINEDEFS,
// SECTORS) of a WAD that is in the page cache, each followed by the same
// light scan, so the cost of getting the bytes shows:
//   pread   copied into one 256 KiB buffer, the programs' way
//   map     each lump mapped with MAP_POPULATE, scanned, unmapped
//   fault   the whole file mapped once; each lump's pages faulted in on
//           access and dropped behind the walk, so memory stays bounded
// Usage: lump_read_bench WAD [RUNS]   (default 15 runs, interleaved; medians)

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Lump {
  uint64_t offset = 0;
  uint64_t size = 0;
  size_t recordSize = 0;
};

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

bool readExactly(int fd, void* out, size_t size, uint64_t offset) {
  return ::pread(fd, out, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

std::vector<Lump> censusLumps(int fd) {
  uint8_t header[12];
  if (!readExactly(fd, header, sizeof header, 0)) return {};
  std::vector<uint8_t> directory(size_t{le32(header + 4)} * 16);
  if (!readExactly(fd, directory.data(), directory.size(), le32(header + 8))) return {};
  std::vector<Lump> lumps;
  for (size_t at = 0; at < directory.size(); at += 16) {
    const char* name = reinterpret_cast<const char*>(directory.data() + at + 8);
    size_t recordSize = std::strncmp(name, "THINGS", 6) == 0     ? 20
                        : std::strncmp(name, "LINEDEFS", 8) == 0 ? 16
                        : std::strncmp(name, "SECTORS", 7) == 0  ? 26
                                                                 : 0;
    if (recordSize != 0) lumps.push_back({le32(directory.data() + at), le32(directory.data() + at + 4), recordSize});
  }
  return lumps;
}

// One byte of every record, as the line census reads.
uint64_t scan(const uint8_t* bytes, size_t size, size_t recordSize) {
  uint64_t sum = 0;
  for (size_t at = 0; at + recordSize <= size; at += recordSize) sum += bytes[at + 6];
  return sum;
}

const uint64_t kPage = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
// Pages of the page cache can be mapped up to this size at a time; dropping
// whole spans of it behind the walk keeps none of them mapped for long.
constexpr uint64_t kSpan = 2 * 1024 * 1024;

uint64_t byPread(int fd, const std::vector<Lump>& lumps) {
  static std::vector<uint8_t> buffer(256 * 1024);
  uint64_t sum = 0;
  for (const Lump& lump : lumps) {
    size_t chunk = buffer.size() / lump.recordSize * lump.recordSize;
    for (uint64_t done = 0; done < lump.size;) {
      size_t wanted = static_cast<size_t>(std::min<uint64_t>(chunk, lump.size - done));
      ssize_t got = ::pread(fd, buffer.data(), wanted, static_cast<off_t>(lump.offset + done));
      if (got <= 0) break;
      sum += scan(buffer.data(), static_cast<size_t>(got), lump.recordSize);
      done += static_cast<uint64_t>(got);
    }
  }
  return sum;
}

uint64_t byMapPerLump(int fd, const std::vector<Lump>& lumps) {
  uint64_t sum = 0;
  for (const Lump& lump : lumps) {
    uint64_t start = lump.offset / kPage * kPage;
    size_t length = static_cast<size_t>(lump.offset + lump.size - start);
    if (length == 0) continue;
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, static_cast<off_t>(start));
    if (map == MAP_FAILED) std::exit(1);
    sum += scan(static_cast<const uint8_t*>(map) + (lump.offset - start), static_cast<size_t>(lump.size),
                lump.recordSize);
    ::munmap(map, length);
  }
  return sum;
}

uint64_t byFaults(int fd, uint64_t fileLength, const std::vector<Lump>& lumps) {
  void* map = ::mmap(nullptr, static_cast<size_t>(fileLength), PROT_READ, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) std::exit(1);
  const uint8_t* bytes = static_cast<const uint8_t*>(map);
  uint64_t sum = 0;
  uint64_t dropped = 0;
  for (const Lump& lump : lumps) {
    sum += scan(bytes + lump.offset, static_cast<size_t>(lump.size), lump.recordSize);
    uint64_t behind = lump.offset / kSpan * kSpan;
    if (behind > dropped) {
      ::madvise(const_cast<uint8_t*>(bytes) + dropped, static_cast<size_t>(behind - dropped), MADV_DONTNEED);
      dropped = behind;
    }
  }
  ::munmap(map, static_cast<size_t>(fileLength));
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lump_read_bench WAD [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const std::vector<Lump> lumps = censusLumps(fd);
  uint64_t bytes = 0;
  for (const Lump& lump : lumps) bytes += lump.size;
  const char* names[] = {"pread", "map", "fault"};
  std::vector<double> times[3];
  uint64_t sums[3] = {};
  // The first round warms the page cache and is not counted.
  for (int run = 0; run <= runs; ++run) {
    for (int way = 0; way < 3; ++way) {
      auto start = std::chrono::steady_clock::now();
      uint64_t sum = way == 0   ? byPread(fd, lumps)
                     : way == 1 ? byMapPerLump(fd, lumps)
                                : byFaults(fd, static_cast<uint64_t>(info.st_size), lumps);
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      sums[way] = sum;
      if (run > 0) times[way].push_back(ms);
    }
  }
  std::printf("%zu lumps, %.1f MiB of %.1f MiB; medians of %d runs\n", lumps.size(), bytes / 1048576.0,
              static_cast<double>(info.st_size) / 1048576.0, runs);
  for (int way = 0; way < 3; ++way) {
    std::sort(times[way].begin(), times[way].end());
    std::printf("%-6s %8.2f ms%s\n", names[way], times[way][times[way].size() / 2],
                sums[way] == sums[0] ? "" : "  (other bytes!)");
  }
  ::close(fd);
  return 0;
}
