/*
 * Builds small WADs in memory and runs WadReader over them: the header, the damage check, the walk
 * over the directory and the reading of lump bytes in chunks. Handlers write down what was
 * dispatched, and the byte sources write down which ranges were read or hinted, so a test can hold
 * both against an exact list. A walk needs an opened source and a context whose header came from
 * readHeader, as it takes the entry count and the directory's place from there. The sources keep
 * references to the tests' logs, so a log has to outlive the reader that owns the source.
 */
#include "wad/wad_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scripted_console.h"
#include "tools/wad_builder.h"
#include "console/dialogue.h"
#include "platform/errors.h"
#include "console/wad_examination.h"

namespace {

using namespace std::string_literals;
using wad::DirectoryEntry;
using wad::LumpHandlers;
using wad::WadContext;
using wad::WadReader;

using ReadLog = std::vector<std::pair<uint64_t, uint64_t>>;

// Bytes in memory that note every range asked of them, to show what was read.
class RecordingSource : public platform::ByteSource {
 public:
  RecordingSource(std::string bytes, ReadLog& reads) : bytes_(std::move(bytes)), reads_(reads) {}
  uint64_t length() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    // The range is half open and noted as asked, before it is cut at the end of the data. A read
    // that reaches too far therefore shows in the log.
    reads_.emplace_back(offset, offset + out.size());
    // Past the end the subtraction below would wrap round to a huge count, so such a read is
    // answered with no bytes first.
    if (offset >= bytes_.size()) return 0;
    size_t n = std::min<size_t>(out.size(), bytes_.size() - offset);
    std::memcpy(out.data(), bytes_.data() + offset, n);
    return n;
  }

 private:
  std::string bytes_;
  ReadLog& reads_;
};

// One string per dispatched entry: its name, then a letter for every slot run
// (u for TEXTMAP, t, l, r, s and i with the map number the handler saw).
LumpHandlers recordingHandlers(std::vector<std::string>& log) {
  // Makes the handler for one slot. The letter is copied into it, because the handler runs long
  // after this call has returned; the log is shared by reference.
  auto append = [&log](std::string letter, bool withMap) {
    return [&log, letter, withMap](WadReader&, WadContext& context) {
      // This adds to the line that beforeEntry began for the entry, so beforeEntry has to run
      // before the other slots or the log may still be empty.
      log.back() += "," + letter + (withMap ? std::to_string(context.marker.mapNumber) : "");
    };
  };
  LumpHandlers handlers;
  handlers.beforeEntry = [&log](WadReader&, WadContext& context) {
    log.push_back(wad::trimmedName(context.entry.name) + ":b");
  };
  handlers.onMapMarker = [&log](WadReader&, WadContext& context) {
    log.back() += ",m";
    // Decoding the name here gives the map's later slots their number: after MAP02 the THINGS lump
    // logs t2. MAPINFO comes through this slot too, and decodes to 0.
    context.marker.decode(context.entry.name);
  };
  handlers.onTextmap = append("u", true);
  handlers.onThings = append("t", true);
  handlers.onLinedefs = append("l", true);
  handlers.onReject = append("r", true);
  handlers.onSectors = append("s", true);
  handlers.onMapInfo = append("i", true);
  handlers.afterEntry = append("a", false);
  return handlers;
}

std::vector<std::string> walkAll(const std::string& wadBytes) {
  WadReader reader;
  reader.openSource(platform::makeMemorySource(wadBytes));
  WadContext context;
  // The walk goes by this header, so it has to be read once the source is open and before the walk
  // starts.
  context.header = reader.readHeader();
  std::vector<std::string> log;
  reader.walk(context, recordingHandlers(log));
  return log;
}

// A directory entry's 16 bytes.
std::string entryBytes(uint32_t offset, uint32_t size, const std::string& name) {
  std::string bytes;
  wadbuilder::putU32(bytes, offset);
  wadbuilder::putU32(bytes, size);
  std::string field = name;
  // A name takes exactly 8 bytes: a shorter one is filled with NULs and a longer one would be cut.
  field.resize(8, '\0');
  return bytes + field;
}

std::string headerBytes(uint32_t lumpCount, uint32_t directoryOffset) {
  // The signature and two 32-bit values make 12 bytes, which is why a directory placed right
  // behind the header has offset 12.
  std::string bytes = "PWAD";
  wadbuilder::putU32(bytes, lumpCount);
  wadbuilder::putU32(bytes, directoryOffset);
  return bytes;
}

TEST(MapMarker, DecodesMapNumbersAndEpisodeMission) {
  struct Case {
    std::string name;
    int episode, mission, mapNumber;
  };
  // Every case starts from episode 4, mission 5, map 6.
  const std::vector<Case> cases = {
      {"MAP01", 4, 5, 1},   {"MAP12", 4, 5, 12},   {"MAP5\0\0\0\0"s, 4, 5, 5}, {"MAPXY", 4, 5, 0},
      {"MAPINFO", 4, 5, 0}, {"MAP 7", 4, 5, 7},    {"MAP1X", 4, 5, 1},         {"E2M3", 2, 3, 6},
      {"E1M9", 1, 9, 6},    {"EXMY", 0, 0, 6},
  };
  for (const Case& c : cases) {
    wad::MapMarker marker{4, 5, 6};
    marker.decode(wad::lumpName(c.name));
    EXPECT_EQ(marker.episode, c.episode) << c.name;
    EXPECT_EQ(marker.mission, c.mission) << c.name;
    EXPECT_EQ(marker.mapNumber, c.mapNumber) << c.name;
  }
}

TEST(Walk, RunsTheHandlersOfAMapInTheDirectorysOrder) {
  wadbuilder::WadBuilder wad;
  wad.add("MAPINFO", "map 1 \"x\"\n").addMap("MAP01", {}, {}, {}).addMap("MAP02", {}, {}, {});
  // MAPINFO starts with MAP, so it runs the marker slot before its own, and its number is 0.
  std::vector<std::string> expected = {"MAPINFO:b,m,i0,a"};
  for (int map : {1, 2}) {
    std::string n = std::to_string(map);
    // Lumps without a slot of their own still get beforeEntry and afterEntry, hence the plain
    // "b,a".
    std::vector<std::string> lumps = {
        "MAP0" + n + ":b,m,a", "THINGS:b,t" + n + ",a", "LINEDEFS:b,l" + n + ",a", "SIDEDEFS:b,a",
        "VERTEXES:b,a",        "SEGS:b,a",              "SSECTORS:b,a",            "NODES:b,a",
        "SECTORS:b,s" + n + ",a", "REJECT:b,r" + n + ",a", "BLOCKMAP:b,a",         "BEHAVIOR:b,a"};
    expected.insert(expected.end(), lumps.begin(), lumps.end());
  }
  EXPECT_EQ(walkAll(wad.bytes()), expected);
}

TEST(ChainHandlers, EachSlotRunsTheFirstThenTheSecondAndAnEmptyOneIsLeftOut) {
  wadbuilder::WadBuilder wad;
  wad.addMap("MAP01", {}, {}, {});
  WadReader reader;
  reader.openSource(platform::makeMemorySource(wad.bytes()));
  WadContext context;
  context.header = reader.readHeader();
  std::vector<std::string> log;
  LumpHandlers second;
  auto append = [&log](std::string letter) { return [&log, letter](WadReader&, WadContext&) { log.back() += letter; }; };
  // These slots add to lines begun by the first set's beforeEntry. The second set has none, and
  // that empty slot must be passed over, since calling an empty std::function throws.
  second.onMapMarker = append(",M");
  second.onThings = append(",T");
  second.afterEntry = append(",A");
  reader.walk(context, wad::chainHandlers(recordingHandlers(log), second));
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
            (std::vector<std::string>{"MAP01:b,m,M,a,A", "THINGS:b,t1,T,a,A", "LINEDEFS:b,l1,a,A", "SIDEDEFS:b,a,A"}));

  // Nothing in front: the second's slots alone, as if unchained.
  std::vector<std::string> alone;
  // The context still holds the marker left by the last walk. Both walks compared here start from
  // a fresh one.
  context.marker = {};
  reader.walk(context, recordingHandlers(alone));
  log.clear();
  context.marker = {};
  reader.walk(context, wad::chainHandlers(LumpHandlers{}, recordingHandlers(log)));
  EXPECT_EQ(log, alone);
}

TEST(DispatchEntry, TestsLeadingCharactersOfTheRawName) {
  // Most names need to match only in their leading characters, so THINGS2 counts as THINGS, but
  // TEXTMAP must match whole and TEXTMAPS does not. Case matters, and a shortened name such as
  // LINEDEF matches nothing. EXMAS passes for a marker because E and M stand in the first and
  // third places. A NUL in front hides whatever follows it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MAPINFO", "MAPINFO:b,m,i0,a"},
      {"MAPINFOX", "MAPINFOX:b,m,i0,a"},
      {"THINGS2", "THINGS2:b,t3,a"},
      {"TEXTMAP", "TEXTMAP:b,u3,a"},
      {"TEXTMAPS", "TEXTMAPS:b,a"},
      {"TEXTMA", "TEXTMA:b,a"},
      {"things", "things:b,a"},
      {"LINEDEF", "LINEDEF:b,a"},
      {"REJECTED", "REJECTED:b,r3,a"},
      {"SECTOR", "SECTOR:b,a"},
      {"SECTORS1", "SECTORS1:b,s3,a"},
      {"E2M3", "E2M3:b,m,a"},
      {"EXMAS", "EXMAS:b,m,a"},
      {"E1", "E1:b,a"},
      {"XMAP01", "XMAP01:b,a"},
      {"\0\0\0\0\0\0\0\0"s, ":b,a"},
      {"\0THINGS"s, ":b,a"},
  };
  for (const auto& [name, slots] : cases) {
    // No source is opened, as choosing the slots for these entries takes nothing but the name and
    // the context.
    WadReader reader;
    WadContext context;
    // The number 3 stands for an earlier marker. It shows up in t3 and r3, whereas MAPINFO logs i0
    // because its marker slot decodes the name first.
    context.marker.mapNumber = 3;
    context.entry.name = wad::lumpName(name);
    std::vector<std::string> log;
    wad::dispatchEntry(reader, context, recordingHandlers(log));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], slots);
  }
}

// Which entries are markers of maps not in Hexen format (!), which lumps
// belong to such a map (-), and which TEXTMAP and THINGS lumps are counted
// (u, t). A TEXTMAP is a Hexen map when its bytes begin with "hexen".
TEST(Walk, MapsAreFoundByLookingAheadFromTheirMarkers) {
  struct Case {
    std::string what;
    std::vector<std::string> names;  // "TEXTMAP:doom" is a TEXTMAP holding "doom"
    std::string marks;
    int textmapsAsked;
  };
  // In the second case the doom namespace marks MAP01 with ! and each lump through ENDMAP with -,
  // and the BEHAVIOR inside does not make it a Hexen map. MAP02 has no TEXTMAP, so there BEHAVIOR
  // decides, and its THINGS is counted. In the binary map before a UDMF one, SCRIPTS is taken as
  // the next map's marker and no longer as part of MAP01.
  const std::vector<Case> cases = {
      {"a UDMF map needs no BEHAVIOR",
       {"MAP01", "TEXTMAP:hexen", "ZNODES", "REJECT", "ENDMAP", "MAP02", "THINGS", "BEHAVIOR"},
       "MAP01 TEXTMAPu ZNODES REJECT ENDMAP MAP02 THINGSt BEHAVIOR", 1},
      {"another namespace",
       {"MAP01", "TEXTMAP:doom", "REJECT", "BEHAVIOR", "ENDMAP", "MAP02", "THINGS", "BEHAVIOR"},
       "MAP01! TEXTMAP- REJECT- BEHAVIOR- ENDMAP- MAP02 THINGSt BEHAVIOR", 1},
      {"any entry before TEXTMAP is its marker",
       {"64DM3", "TEXTMAP:doom", "ENDMAP", "THINGS", "TEXTMAP:hexen", "ENDMAP"},
       "64DM3! TEXTMAP- ENDMAP- THINGSt TEXTMAPu ENDMAP", 2},
      {"the lumps up to ENDMAP, whatever their names",
       {"MAP01", "TEXTMAP:hexen", "GLNODES", "ZNODES", "ENDMAP"}, "MAP01 TEXTMAPu GLNODES ZNODES ENDMAP", 1},
      {"the map lumps after TEXTMAP when ENDMAP is missing",
       {"MAP01", "TEXTMAP:doom", "ZNODES", "MAP02", "THINGS", "LINEDEFS"},
       "MAP01! TEXTMAP- ZNODES- MAP02! THINGS- LINEDEFS-", 1},
      {"the next UDMF map's marker ends a map without ENDMAP",
       {"MAP01", "TEXTMAP:doom", "REJECT", "MAP02", "TEXTMAP:hexen", "ENDMAP"},
       "MAP01! TEXTMAP- REJECT- MAP02 TEXTMAPu ENDMAP", 2},
      {"a binary map ends before a UDMF map's marker",
       {"MAP01", "THINGS", "BEHAVIOR", "SCRIPTS", "TEXTMAP:doom", "ENDMAP"},
       "MAP01 THINGSt BEHAVIOR SCRIPTS! TEXTMAP- ENDMAP-", 1},
      {"a TEXTMAP with no marker before it is left to its handler",
       {"TEXTMAP:doom", "ENDMAP", "MAPINFO"}, "TEXTMAPu ENDMAP MAPINFO", 0},
      {"a marker last in the directory", {"MAP01", "TEXTMAP:doom"}, "MAP01! TEXTMAP-", 1},
  };
  for (const Case& c : cases) {
    wadbuilder::WadBuilder wad;
    for (const std::string& name : c.names) {
      size_t colon = name.find(':');
      // The part behind the colon becomes the lump's bytes; a name without a colon gets an empty
      // lump.
      wad.add(name.substr(0, colon), colon == std::string::npos ? "" : name.substr(colon + 1));
    }
    WadReader reader;
    reader.openSource(platform::makeMemorySource(wad.bytes()));
    WadContext context;
    context.header = reader.readHeader();
    std::string marks;
    int asked = 0;
    LumpHandlers handlers;
    // The walk has set both flags by the time this slot runs, so a handler can rely on them from
    // the start of an entry. Inside the lambda c is the context and hides the case of the same
    // name.
    handlers.beforeEntry = [&marks](WadReader&, WadContext& c) {
      marks += (marks.empty() ? "" : " ") + wad::trimmedName(c.entry.name);
      if (c.notHexenMarker) marks += "!";
      if (c.inNotHexenMap) marks += "-";
    };
    handlers.onTextmap = [&marks](WadReader&, WadContext&) { marks += "u"; };
    handlers.onThings = [&marks](WadReader&, WadContext&) { marks += "t"; };
    // The entry is passed by itself because the question is put while the walk is still at the
    // marker, ahead of the TEXTMAP. The context would still describe the marker.
    handlers.textmapIsHexen = [&asked](WadReader& r, const DirectoryEntry& entry) {
      ++asked;
      char bytes[5] = {};
      // A lump of fewer than 5 bytes is answered with no at once, so the read cannot run on into
      // the next lump.
      return entry.size >= 5 && r.read(entry.offset, std::span(reinterpret_cast<uint8_t*>(bytes), 5)) == 5 &&
             std::string(bytes, 5) == "hexen";
    };
    reader.walk(context, handlers);
    EXPECT_EQ(marks, c.marks) << c.what;
    EXPECT_EQ(asked, c.textmapsAsked) << c.what;
  }
}

TEST(ShowEntryName, NulBytesAreBlanksAndANulFirstByteShowsNothing) {
  testing_support::ScriptedConsole console;
  console::Dialogue dialogue(console);
  DirectoryEntry entry;
  entry.name = wad::lumpName("MAP5");
  console::showEntryName(dialogue, entry);
  entry.name = wad::lumpName(""s);
  console::showEntryName(dialogue, entry);
  entry.name = wad::lumpName("\0ABC"s);
  console::showEntryName(dialogue, entry);
  // Three calls leave one line: MAP5 filled to 8 columns. The other two names begin with a NUL,
  // and for them not even a line end is printed.
  EXPECT_EQ(console.transcript, "MAP5    \n");
}

TEST(Walk, LumpCountZeroDispatchesNothing) {
  // An entry does lie at offset 12, but the count in the header decides, not the bytes present.
  EXPECT_TRUE(walkAll(headerBytes(0, 12) + entryBytes(0, 0, "MAP01")).empty());
}

TEST(Walk, HeaderCountSixteenAtTwelveWalksOffsetsTwelveTo267) {
  std::string bytes = "IWAD"s + "\x10\0\0\0"s + "\x0C\0\0\0"s;
  // The offset's bytes 04 03 02 01 must come out as 0x01020304, and the size has its top bit set
  // to show that it is not taken for a negative number.
  bytes += "\x04\x03\x02\x01"s + "\0\0\0\x80"s + "FIRST\0\0\0"s;
  // With the first entry this makes 16 of 16 bytes each: 12 + 256 = 268, so the last directory
  // byte is at 267.
  for (int i = 1; i < 16; ++i) bytes += entryBytes(static_cast<uint32_t>(i), 2, "L" + std::to_string(i));
  ASSERT_EQ(bytes.size(), 268u);
  // This seventeenth entry lies beyond the count and must be neither dispatched nor read.
  bytes += entryBytes(0, 0, "STRAY");

  ReadLog reads;
  WadReader reader;
  reader.openSource(std::make_unique<RecordingSource>(bytes, reads));
  EXPECT_FALSE(reader.damage(reader.readHeader()));
  WadContext context;
  context.header = reader.readHeader();
  EXPECT_EQ(context.header.lumpCount, 16u);
  EXPECT_EQ(context.header.directoryOffset, 12u);

  // The header reads above start at offset 0 and would spoil the lowest offset checked below.
  reads.clear();
  std::vector<DirectoryEntry> entries;
  LumpHandlers handlers;
  handlers.beforeEntry = [&entries](WadReader&, WadContext& c) { entries.push_back(c.entry); };
  reader.walk(context, handlers);
  ASSERT_EQ(entries.size(), 16u);
  EXPECT_EQ(entries[0].offset, 0x01020304u);
  EXPECT_EQ(entries[0].size, 0x80000000u);
  EXPECT_EQ(wad::trimmedName(entries[0].name), "FIRST");
  EXPECT_EQ(wad::trimmedName(entries[15].name), "L15");
  EXPECT_EQ(entries[15].offset, 15u);
  ASSERT_FALSE(reads.empty());
  uint64_t lowest = reads.front().first, highest = reads.front().second;
  for (const auto& [from, to] : reads) {
    lowest = std::min(lowest, from);
    highest = std::max(highest, to);
  }
  // The first entry's lump lies far outside the file, yet the walk stays within the directory: it
  // does not touch lump bytes unless a handler asks for them.
  EXPECT_EQ(lowest, 12u);
  EXPECT_EQ(highest, 268u);
}

TEST(Walk, DirectoryLargerThanOneReadComesWholeAndInOrder) {
  // The walk reads the directory 16,384 entries at a time.
  constexpr uint32_t kCount = 2 * 16384 + 5;
  // The count is 32,773, which takes two full reads and one of 5 entries. Offset, size and name
  // all follow from the index, so an entry lost or doubled where two reads meet is noticed.
  std::string bytes = headerBytes(kCount, 12);
  for (uint32_t i = 0; i < kCount; ++i) bytes += entryBytes(i, 2 * i, "L" + std::to_string(i));
  ReadLog reads;
  WadReader reader;
  reader.openSource(std::make_unique<RecordingSource>(bytes, reads));
  WadContext context;
  context.header = reader.readHeader();
  ASSERT_FALSE(reader.damage(context.header));
  reads.clear();
  std::vector<DirectoryEntry> entries;
  LumpHandlers handlers;
  handlers.beforeEntry = [&entries](WadReader&, WadContext& c) { entries.push_back(c.entry); };
  reader.walk(context, handlers);
  ASSERT_EQ(entries.size(), kCount);
  for (uint32_t i = 0; i < kCount; ++i) {
    ASSERT_EQ(entries[i].offset, i);
    ASSERT_EQ(entries[i].size, 2 * i);
    ASSERT_EQ(wad::trimmedName(entries[i].name), "L" + std::to_string(i));
  }
  // Three bulk reads; at the end of each window the map-run look-ahead reads
  // the next entry's name alone.
  size_t bulk = std::count_if(reads.begin(), reads.end(), [](auto read) { return read.second - read.first > 16; });
  EXPECT_EQ(bulk, 3u);
  // Two of the three windows have an entry behind them, so at most two single reads join the three
  // large ones.
  EXPECT_LE(reads.size(), 5u);
}

// Bytes in memory whose length claims more than they hold, as a file that
// shrinks while it is walked.
class ShrunkSource : public RecordingSource {
 public:
  ShrunkSource(std::string bytes, uint64_t claimedLength, ReadLog& reads)
      : RecordingSource(std::move(bytes), reads), claimed_(claimedLength) {}
  // Reads still stop where the real bytes do, as readAt is inherited. Only the claimed length
  // passes the damage check.
  uint64_t length() const override { return claimed_; }

 private:
  uint64_t claimed_;
};

TEST(Walk, FileThatShrankIsWalkedAsFarAsItsDirectoryGoesAndSaysSo) {
  // Three entries in the header; the file lost the last two and some lump bytes.
  const std::string thingsBytes = "0123456789";
  // Header and lump take 12 + 10 bytes, so the directory starts at 22. One entry of the three is
  // left, and the data ends at 38.
  const std::string bytes = headerBytes(3, 22) + thingsBytes + entryBytes(12, 40, "THINGS");
  ReadLog reads;
  WadReader reader;
  // The claimed length adds the 32 bytes of the two lost entries and 40 more, 110 in all. The
  // directory would end at 22 + 48 = 70, so the check before the walk finds no damage.
  reader.openSource(std::make_unique<ShrunkSource>(bytes, bytes.size() + 32 + 40, reads));
  WadContext context;
  context.header = reader.readHeader();
  ASSERT_FALSE(reader.damage(context.header));

  std::vector<std::string> log;
  LumpHandlers handlers = recordingHandlers(log);
  std::string handed;
  // This takes the place of the recording slot, which is why the log below has no t for THINGS.
  handlers.onThings = [&handed](WadReader& r, WadContext& c) {
    r.forEachChunk(c.entry, 1, [&handed](std::span<const uint8_t> chunk) { handed.append(chunk.begin(), chunk.end()); });
  };
  reader.walk(context, handlers);
  // The walk ends at the first entry lost; the lump is read as far as it goes.
  EXPECT_EQ(log, (std::vector<std::string>{"THINGS:b,a"}));
  // The entry asks for 40 bytes from offset 12, but 26 are there: the 10 of the lump and the 16 of
  // the directory entry behind it.
  EXPECT_EQ(handed, thingsBytes + entryBytes(12, 40, "THINGS"));
  // The damage check could not see the loss, so the walk itself has to report it, and a caller
  // should ask after the walk.
  EXPECT_TRUE(reader.directoryCut());

  // The examination names the WAD damaged, after what it could read.
  testing_support::ScriptedConsole console;
  console::Dialogue dialogue(console);
  wad::WadChoice choice{"CUT.WAD", "CUT.WAD", {}, false};
  choice.source = std::make_shared<ShrunkSource>(bytes, bytes.size() + 32 + 40, reads);
  // The handlers still write to this log, so it is emptied to show the second walk by itself.
  log.clear();
  console::WadOutcome outcome = console::walkWad(dialogue, reader, context, choice, handlers);
  // The entry was handled before the cut was noticed, so handlers may have given output for a WAD
  // that is then reported as damaged.
  EXPECT_EQ(outcome.result, console::ExamResult::missing);
  EXPECT_EQ(outcome.reason, "DAMAGED FILE -- SHORTER THAN ITS DIRECTORY SAYS");
  EXPECT_EQ(log, (std::vector<std::string>{"THINGS:b,a"}));
}

TEST(ReadHeader, AssemblesEachValueByteByByte) {
  WadReader reader;
  // No byte occurs twice, so a swapped order shows. F5 and 88 have their top bit set: widened as
  // signed characters they would fill the higher bytes with ones.
  reader.openSource(platform::makeMemorySource("IWAD\x01\x02\x03\x04\xF5\x06\x07\x88"s));
  wad::WadHeader header = reader.readHeader();
  EXPECT_EQ(header.lumpCount, 0x04030201u);
  EXPECT_EQ(header.directoryOffset, 0x880706F5u);
}

TEST(Damage, RefusesShortFilesHugeValuesAndDirectoriesPastTheEnd) {
  struct Case {
    std::string bytes;
    std::string reason;  // a word of the message; empty: not damaged
  };
  // The order of the checks shows in files with two faults: a short JUNK is SHORT, and JUNK with a
  // huge count is NOT A WAD. One entry at 12 needs 28 bytes, so 27 are refused and 28 pass, while
  // the same entry at 13 would need 29.
  const std::vector<Case> cases = {
      {"", "SHORT"},
      {"PWAD\0\0\0\0\x0C\0\0"s, "SHORT"},
      {headerBytes(0, 12), ""},
      {"IWAD"s + headerBytes(0, 12).substr(4), ""},
      {"JUNK"s + headerBytes(0, 12).substr(4), "NOT A WAD"},
      {"pwad"s + headerBytes(0, 12).substr(4), "NOT A WAD"},
      {"JUNK"s + headerBytes(0x80000000u, 12).substr(4), "NOT A WAD"},
      {"JUNK", "SHORT"},
      {headerBytes(0x80000000u, 12), "LARGE"},
      {headerBytes(0, 0x80000000u), "LARGE"},
      {headerBytes(0x7FFFFFFFu, 0x7FFFFFFFu), "PAST THE END"},
      {headerBytes(1, 12) + std::string(15, 'x'), "PAST THE END"},
      {headerBytes(1, 12) + std::string(16, 'x'), ""},
      {headerBytes(1, 13) + std::string(16, 'x'), "PAST THE END"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    WadReader reader;
    reader.openSource(platform::makeMemorySource(cases[i].bytes));
    std::optional<std::string> damage = reader.damage(reader.readHeader());
    if (cases[i].reason.empty()) {
      EXPECT_FALSE(damage) << "case " << i << ": " << damage.value_or("");
    } else {
      // The message is looked into on the next line, so the test must stop here if there is none.
      ASSERT_TRUE(damage) << "case " << i;
      EXPECT_NE(damage->find(cases[i].reason), std::string::npos) << "case " << i << ": " << *damage;
    }
  }
}

TEST(ExtentOf, ALumpIsReadOnlyAsFarAsTheFileGoes) {
  struct Case {
    uint32_t offset, size;
    uint64_t available;
    bool truncated;
  };
  // The file has 100 bytes. A lump at 90 of size 20 has 10 of them and is truncated; an empty one
  // at 100 is not, as nothing is missing. In the last case offset plus size does not fit into 32
  // bits, and a wrapped sum must not make the lump look whole.
  const std::vector<Case> cases = {
      {10, 20, 20, false},          {0, 100, 100, false},         {90, 20, 10, true},
      {100, 0, 0, false},           {100, 1, 0, true},            {200, 5, 0, true},
      {10, 0x80000000u, 90, true},  {0xFFFFFFFFu, 0xFFFFFFFFu, 0, true},
  };
  WadReader reader;
  reader.openSource(platform::makeMemorySource(std::string(100, 'x')));
  for (const Case& c : cases) {
    DirectoryEntry entry;
    entry.offset = c.offset;
    entry.size = c.size;
    wad::LumpExtent extent = reader.extentOf(entry);
    EXPECT_EQ(extent.offset, c.offset);
    EXPECT_EQ(extent.available, c.available) << c.offset << "+" << c.size;
    EXPECT_EQ(extent.truncated, c.truncated) << c.offset << "+" << c.size;
  }
}

// The lump's bytes as forEachChunk hands them over, with the chunk sizes and
// every range read from the file.
struct ChunkRun {
  std::string bytes;
  std::vector<size_t> chunks;
  ReadLog reads;
};

ChunkRun chunksOf(const std::string& file, uint32_t offset, uint32_t size, size_t recordSize) {
  ChunkRun run;
  WadReader reader;
  // The run is declared before the reader, so its log is still there for as long as the source may
  // write to it.
  reader.openSource(std::make_unique<RecordingSource>(file, run.reads));
  DirectoryEntry entry;
  entry.offset = offset;
  entry.size = size;
  reader.forEachChunk(entry, recordSize, [&run](std::span<const uint8_t> chunk) {
    run.bytes.append(chunk.begin(), chunk.end());
    run.chunks.push_back(chunk.size());
  });
  return run;
}

TEST(ForEachChunk, HandsOverTheLumpInChunksOfWholeRecordsAndReadsNothingElse) {
  // 300010 is 15,000 records of 20 bytes and half a record more, so the last chunk cannot consist
  // of whole records.
  const size_t lumpSize = 300010;
  std::string lump(lumpSize, '\0');
  // The pattern repeats after 251 bytes, an odd length that makes chunks joined in the wrong place
  // easy to tell.
  for (size_t i = 0; i < lumpSize; ++i) lump[i] = static_cast<char>(i * 7 % 251);
  // The brackets on both sides are foreign bytes, and a read that strays from the lump would touch
  // them.
  std::string file = std::string(40, '<') + lump + std::string(40, '>');

  ChunkRun run = chunksOf(file, 40, lumpSize, 20);
  EXPECT_EQ(run.bytes, lump);
  // With a single chunk the loop below would check nothing.
  ASSERT_GE(run.chunks.size(), 2u);
  for (size_t i = 0; i + 1 < run.chunks.size(); ++i) EXPECT_EQ(run.chunks[i] % 20, 0u) << "chunk " << i;
  for (const auto& [from, to] : run.reads) {
    EXPECT_GE(from, 40u);
    EXPECT_LE(to, 40u + lumpSize);
  }
}

TEST(ForEachChunk, ALumpPastTheEndIsReadUpToTheEndOfTheFile) {
  std::string file = "0123456789abcdefghij";
  ChunkRun past = chunksOf(file, 12, 1000, 16);
  EXPECT_EQ(past.bytes, "cdefghij");
  for (const auto& [from, to] : past.reads) EXPECT_LE(to, file.size());

  // A lump that starts past the end and one of size zero do not call the function at all, so a
  // handler cannot count on getting a chunk.
  EXPECT_TRUE(chunksOf(file, 25, 10, 16).chunks.empty());
  EXPECT_TRUE(chunksOf(file, 4, 0, 16).chunks.empty());
  // Three bytes are less than one record of 16, yet they are handed over, so a handler has to cope
  // with a partial record at the end.
  EXPECT_EQ(chunksOf(file, 4, 3, 16).bytes, "456");
}

// Bytes in memory that note the hints and reads they are given, in order,
// and say whether a read has waited for the disk.
class HintedSource : public platform::ByteSource {
 public:
  HintedSource(std::string bytes, bool waited, std::vector<std::string>& events)
      : bytes_(std::move(bytes)), waited_(waited), events_(events) {}
  uint64_t length() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    size_t n = offset >= bytes_.size() ? 0 : std::min<size_t>(out.size(), bytes_.size() - offset);
    // The count noted is what the read delivered, not what was asked for, so the expected lists
    // show the true sizes.
    events_.push_back("read " + std::to_string(offset) + "+" + std::to_string(n));
    std::memcpy(out.data(), bytes_.data() + offset, n);
    return n;
  }
  void readsScattered() override { events_.push_back("scattered"); }
  void willRead(uint64_t offset, uint64_t length) override {
    events_.push_back("hint " + std::to_string(offset) + "+" + std::to_string(length));
  }
  bool waitedForDisk() const override { return waited_; }

 private:
  std::string bytes_;
  bool waited_;
  std::vector<std::string>& events_;
};

// The events of a walk whose THINGS, LINEDEFS and SECTORS handlers read their
// lumps whole; REJECT and MAPINFO have handlers that read nothing.
std::vector<std::string> hintedWalk(bool waited, bool readSectors) {
  // Lumps from offset 12 on: MAP01 THINGS@12+40 LINEDEFS@52+32 SIDEDEFS@84+30
  // SECTORS@114+52 REJECT@166+5 BEHAVIOR MAPINFO@171+10 MAP02 THINGS@181+20
  // SECTORS@201+26 BEHAVIOR; the BEHAVIOR lumps (empty) make them Hexen maps.
  wadbuilder::WadBuilder wad;
  // The lumps come to 215 bytes, so the directory starts at 12 + 215 = 227, and its 12 entries
  // take 192 bytes.
  wad.add("MAP01", "").add("THINGS", std::string(40, 't')).add("LINEDEFS", std::string(32, 'l'));
  wad.add("SIDEDEFS", std::string(30, 'd')).add("SECTORS", std::string(52, 's')).add("REJECT", "rrrrr");
  wad.add("BEHAVIOR", "").add("MAPINFO", std::string(10, 'i')).add("MAP02", "");
  wad.add("THINGS", std::string(20, 't')).add("SECTORS", std::string(26, 's')).add("BEHAVIOR", "");
  std::vector<std::string> events;
  WadReader reader;
  reader.openSource(std::make_unique<HintedSource>(wad.bytes(), waited, events));
  WadContext context;
  context.header = reader.readHeader();
  // Opening the source and reading the header leave events too; they are dropped so that the list
  // begins with the walk.
  events.clear();
  auto readWhole = [](WadReader& r, WadContext& c) {
    // The bytes are thrown away, since it is the reads and not the contents that are compared.
    r.forEachChunk(c.entry, 1, [](std::span<const uint8_t>) {});
  };
  LumpHandlers handlers;
  handlers.onThings = readWhole;
  handlers.onLinedefs = readWhole;
  if (readSectors) handlers.onSectors = readWhole;
  // These two slots are filled but get no hint: REJECT follows SECTORS directly at 166, and still
  // the hint for SECTORS ends there.
  handlers.onReject = [](WadReader&, WadContext&) {};
  handlers.onMapInfo = [](WadReader&, WadContext&) {};
  reader.walk(context, handlers);
  return events;
}

TEST(Walk, HintsTheLumpsItsHandlersReadOnceAReadHasWaitedForTheDisk) {
  // Lumps that follow each other go in one hint, and every hint comes before
  // the reads of its lumps.
  const std::vector<std::string> expected = {"read 227+192",  "hint 12+72",   "hint 114+52", "hint 181+46",
                                             "read 12+40",    "read 52+32",   "read 114+52", "read 181+20",
                                             "read 201+26"};
  // THINGS and LINEDEFS touch, giving 40 + 32 = 72 bytes from 12. The unread SIDEDEFS at 84 breaks
  // the run, so SECTORS gets its own hint. In the second map 20 + 26 = 46 go together.
  EXPECT_EQ(hintedWalk(true, true), expected);

  // Without a SECTORS handler those lumps are neither hinted nor read.
  const std::vector<std::string> noSectors = {"read 227+192", "hint 12+72", "hint 181+20",
                                              "read 12+40",   "read 52+32", "read 181+20"};
  // The hint at 181 shrinks from 46 to 20 bytes, so hints depend on which slots are filled.
  EXPECT_EQ(hintedWalk(true, false), noSectors);

  // A file in the page cache gets no hints at all.
  const std::vector<std::string> cached = {"read 227+192", "read 12+40",  "read 52+32",
                                           "read 114+52",  "read 181+20", "read 201+26"};
  EXPECT_EQ(hintedWalk(false, true), cached);
}

TEST(WadReaderOpen, ASourceIsToldThatReadsJumpAbout) {
  std::vector<std::string> events;
  WadReader reader;
  reader.openSource(std::make_unique<HintedSource>(headerBytes(0, 12), false, events));
  // Nothing else is in the list, so opening a source reads no bytes by itself.
  EXPECT_EQ(events, std::vector<std::string>{"scattered"});
}

TEST(WadReaderOpen, MissingFileIsLengthZeroAndCreatesNothing) {
  testing_support::TempDir folder;
  WadReader reader;
  // A missing file is no exception here but a length of 0, which the damage check reports as too
  // short.
  EXPECT_EQ(reader.open(folder.file("NONE.WAD")), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder.file("NONE.WAD")));

  testing_support::writeFile(folder.file("Small.wad"), "abcde");
  EXPECT_EQ(reader.open(folder.file("Small.wad")), 5u);
  uint8_t bytes[2] = {};
  // Two bytes are asked for at offset 4 of 5, and the count returned tells that just one came.
  EXPECT_EQ(reader.read(4, bytes), 1u);
  EXPECT_EQ(bytes[0], 'e');
  reader.close();
  EXPECT_EQ(reader.length(), 0u);

  // Unlike a missing file, a folder under that name is fatal.
  EXPECT_THROW(reader.open(folder.path().string()), platform::FatalError);
}

}  // namespace
