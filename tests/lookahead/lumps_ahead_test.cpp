// The lumps of one WAD counted on workers ahead of its walk: each count the
// walk takes is that of its own lump, also when the walk passes lumps by,
// and a read that fails on a worker throws where the walk reads that lump.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "census/census_handlers.h"
#include "lookahead/lumps_ahead.h"
#include "parallel/ordered_work.h"
#include "platform/byte_source.h"
#include "platform/errors.h"
#include "tests/support/map_records.h"
#include "tools/wad_builder.h"
#include "wad/wad_reader.h"

namespace {

using testing_support::line;
using testing_support::sector;
using testing_support::thing;

// Twelve maps of some 350 KiB of lumps each, every map's figures its own.
std::string megawad() {
  wadbuilder::WadBuilder wad;
  for (int map = 1; map <= 12; ++map) {
    std::vector<wadbuilder::Thing> things;
    for (int k = 0; k < 12000; ++k) {
      things.push_back(thing(static_cast<uint16_t>(k % (30 + map) == 0 ? 9000 + map : 10 + (k * map) % 120),
                             static_cast<uint16_t>((k * 31 + map) % 2048)));
    }
    std::vector<wadbuilder::Linedef> lines;
    for (int k = 0; k < 6000; ++k) lines.push_back(line(static_cast<uint8_t>((k + map) % 90), 3));
    std::vector<wadbuilder::Sector> sectors(static_cast<size_t>(100 * map), sector(static_cast<uint16_t>(map)));
    wad.addMap("MAP" + std::string(map < 10 ? "0" : "") + std::to_string(map), things, lines, sectors);
  }
  return wad.bytes();
}

// The megawad in memory, whose reads of the bytes from `failFrom` up to its
// directory fail as a disk's would.
class FailingSource : public platform::ByteSource {
 public:
  FailingSource(std::string bytes, uint64_t failFrom, uint64_t failTo)
      : bytes_(std::move(bytes)), failFrom_(failFrom), failTo_(failTo) {}
  uint64_t length() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    if (offset + out.size() > failFrom_ && offset < failTo_) {
      throw platform::FatalError("cannot read MEGA.WAD: Input/output error");
    }
    if (offset >= bytes_.size()) return 0;
    const size_t got = std::min<size_t>(out.size(), bytes_.size() - offset);
    std::memcpy(out.data(), bytes_.data() + offset, got);
    return got;
  }

 private:
  const std::string bytes_;
  const uint64_t failFrom_;
  const uint64_t failTo_;
};

// Walks the WAD, taking the count of every lump it reads but those `passed`
// says it passes by; each count taken must be the lump's own.
void walkTaking(const std::shared_ptr<platform::ByteSource>& source, lookahead::LumpsAhead& ahead,
                const std::function<bool(size_t)>& passed, size_t& taken) {
  const census::ExaminationOptions options;
  wad::WadReader reader;
  reader.openSource(source);
  wad::WadContext context;
  context.header = reader.readHeader();
  wad::WadReader own;
  own.openSource(source);
  size_t index = 0;
  auto check = [&](wad::WadReader& walked, wad::WadContext& at) {
    if (passed(index++)) return;
    std::shared_ptr<const census::LumpCount> count = ahead.take(walked, at.entry);
    ASSERT_NE(count, nullptr) << wad::trimmedName(at.entry.name) << " " << index;
    const census::LumpCount alone = census::countLump(own, at.entry, options);
    EXPECT_EQ(count->things.counts, alone.things.counts) << index;
    EXPECT_EQ(count->things.unknown, alone.things.unknown) << index;
    EXPECT_EQ(count->lines.exits, alone.lines.exits) << index;
    EXPECT_EQ(count->lines.lockedKeys, alone.lines.lockedKeys) << index;
    EXPECT_EQ(count->lines.movers, alone.lines.movers) << index;
    ++taken;
  };
  wad::LumpHandlers handlers;
  handlers.onThings = check;
  handlers.onLinedefs = check;
  handlers.onSectors = check;
  reader.walk(context, handlers);
  ahead.finishWad();
}

TEST(ParallelLumpsAhead, EveryCountTakenIsThatOfItsLump) {
  if (parallel::processorCount() < 2) GTEST_SKIP() << "one processor: every lump is counted by its walk";
  const census::ExaminationOptions options;
  lookahead::LumpsAhead ahead(8, options);
  std::shared_ptr<platform::ByteSource> source = platform::makeMemorySource(megawad());
  const struct {
    const char* what;
    std::function<bool(size_t)> passed;
    size_t taken;
  } cases[] = {
      {"every lump", [](size_t) { return false; }, 36},
      {"every other lump passed by", [](size_t index) { return index % 2 == 1; }, 18},
      {"the first, then the last six", [](size_t index) { return index > 0 && index < 30; }, 7},
  };
  for (const auto& c : cases) {
    size_t taken = 0;
    walkTaking(source, ahead, c.passed, taken);
    EXPECT_EQ(taken, c.taken) << c.what;
  }
  // A WAD with little to read is its walk's alone.
  wad::WadReader small;
  small.openSource(platform::makeMemorySource(
      wadbuilder::WadBuilder().addMap("MAP01", {thing(10)}, {line(74)}, {sector(1)}).bytes()));
  EXPECT_EQ(ahead.take(small, wad::DirectoryEntry{12, 20, wad::lumpName("THINGS")}), nullptr);
}

TEST(ParallelLumpsAhead, AFailedReadThrowsWhereTheWalkReadsItsLump) {
  if (parallel::processorCount() < 2) GTEST_SKIP() << "one processor: every lump is counted by its walk";
  const std::string bytes = megawad();
  const census::ExaminationOptions options;
  lookahead::LumpsAhead ahead(8, options);
  // Reads fail from a place in the middle of a lump, of a map, of a batch of
  // lumps counted together, up to the directory; the lumps before it count.
  for (const uint64_t failFrom : {bytes.size() / 2, bytes.size() / 3 + 1000, bytes.size() * 2 / 3 + 300000}) {
    wad::WadReader reader;
    reader.openSource(platform::makeMemorySource(bytes));
    wad::WadContext context;
    context.header = reader.readHeader();
    reader.openSource(std::make_shared<FailingSource>(bytes, failFrom, context.header.directoryOffset));
    size_t before = 0;
    std::string failure;
    wad::LumpHandlers handlers;
    auto take = [&](wad::WadReader&, wad::WadContext& at) {
      if (!failure.empty()) return;
      const uint64_t end = at.entry.offset + uint64_t{at.entry.size};
      try {
        ASSERT_NE(ahead.take(reader, at.entry), nullptr);
        EXPECT_LE(end, failFrom) << failFrom;
        ++before;
      } catch (const platform::FatalError& error) {
        EXPECT_GT(end, failFrom) << failFrom;
        failure = error.what();
      }
    };
    handlers.onThings = take;
    handlers.onLinedefs = take;
    handlers.onSectors = take;
    reader.walk(context, handlers);
    ahead.finishWad();
    EXPECT_GT(before, 6u) << failFrom;
    EXPECT_EQ(failure, "cannot read MEGA.WAD: Input/output error") << failFrom;
  }
}

}  // namespace
