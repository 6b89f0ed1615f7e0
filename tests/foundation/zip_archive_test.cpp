/*
 * Builds small ZIP archives in memory, opens them with ZipArchive and checks the listing, the
 * unpacked bytes and the texts given for refusals. The usual path runs from zipBytes through
 * openBytes, which wraps the bytes in a memory source, to an entry of the opened archive that is
 * then unpacked or streamed. Failures come back as values: a null archive or source with a damage
 * text, or a text from stream where success gives nullopt. The tests therefore assert the pointer
 * before using it and print the damage text when it is null. Other helpers alter chosen header or
 * data bytes, or make reads fail on demand.
 */
#include "archive/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/zip_fixture.h"
#include "wad/wad_reader.h"
#include "platform/errors.h"

namespace {

using testing_support::ArchiveEntry;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::zipBytes;
using archive::EntryStorage;
using archive::UnpackLimits;
using archive::ZipArchive;

std::string sampleWad() {
  std::string bytes = readFile(SAMPLE_WAD_PATH);
  // An empty result stops the test here with the path, before an empty WAD can reach a comparison.
  // The message is joined by the compiler, so SAMPLE_WAD_PATH has to be a string literal.
  if (bytes.empty()) throw std::runtime_error("no sample WAD at " SAMPLE_WAD_PATH);
  return bytes;
}

archive::OpenedArchive openBytes(const std::string& bytes, UnpackLimits limits = {}) {
  return ZipArchive::open(platform::makeMemorySource(bytes), std::move(limits));
}

// Overwrites four bytes in place, lowest first, and never grows the string, so at + 3 must lie
// inside it. The shift binds before the mask: 1000 is 0x3E8 and is written as E8 03 00 00.
void putLe32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Makes the only entry of a one-entry archive claim `size` unpacked bytes,
// in its local header and in the central directory.
std::string withClaimedSize(std::string bytes, uint32_t size) {
  // The end record takes 22 bytes when no archive comment follows it, so it is found by counting
  // back from the end. A comment would shift it, and the signature check below guards against such
  // a layout.
  size_t end = bytes.size() - 22;  // the end record, no comment
  // Bytes 16 to 18 of the end record hold the low part of the central directory's offset, enough
  // for a directory that starts below 16 MiB. The casts to unsigned char matter: a negative char
  // would sign-extend and set the higher bits.
  size_t central = static_cast<unsigned char>(bytes[end + 16]) | static_cast<unsigned char>(bytes[end + 17]) << 8 |
                   static_cast<unsigned char>(bytes[end + 18]) << 16;
  if (bytes.compare(0, 4, "PK\3\4") != 0 || bytes.compare(central, 4, "PK\1\2") != 0) {
    throw std::runtime_error("unexpected archive layout");
  }
  // The unpacked size sits 22 bytes into the local header, which starts at 0 for the first entry,
  // and 24 bytes into the central record. Both are changed so that the two headers agree on the
  // false size.
  putLe32(bytes, 22, size);
  putLe32(bytes, central + 24, size);
  return bytes;
}

// Where an entry's data begins: after its local header, name and extra field.
size_t dataOffset(const std::string& bytes, size_t localHeader) {
  auto le16 = [&bytes](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  // The fixed part of a local header is 30 bytes, with the name length at 26 and the extra field
  // length at 28. For maps/MAP01.wad at offset 0 that gives 30 + 14 = 44, plus the extra field.
  return localHeader + 30 + le16(localHeader + 26) + le16(localHeader + 28);
}

// One line per directory entry, with a sum of every lump the census reads.
std::vector<std::string> walkLog(std::unique_ptr<platform::ByteSource> source) {
  wad::WadReader reader;
  reader.openSource(std::move(source));
  wad::WadContext context;
  context.header = reader.readHeader();
  std::vector<std::string> log;
  // Appends to the last log line, so beforeEntry must already have pushed the line for this entry;
  // on an empty log back() would be undefined.
  auto sum = [&log](wad::WadReader& r, wad::WadContext& c) {
    uint64_t total = 0;
    r.forEachChunk(c.entry, 1, [&total](std::span<const uint8_t> bytes) {
      // Multiplying before adding makes the sum depend on byte order: 1, 2 gives 33 while 2, 1
      // gives 63. Overflow wraps modulo 2^64, which is harmless because sums are only compared
      // with each other.
      for (uint8_t byte : bytes) total = total * 31 + byte;
    });
    log.back() += " sum " + std::to_string(total);
  };
  wad::LumpHandlers handlers;
  handlers.beforeEntry = [&log](wad::WadReader&, wad::WadContext& c) {
    log.push_back(wad::trimmedName(c.entry.name) + " " + std::to_string(c.entry.offset) + " " +
                  std::to_string(c.entry.size));
  };
  // The handlers hold copies of one lambda, but it captures the log by reference, so they all
  // write to the same lines.
  handlers.onThings = handlers.onLinedefs = handlers.onSectors = handlers.onReject = sum;
  reader.walk(context, handlers);
  return log;
}

std::vector<std::string> namesOf(const std::vector<archive::ZipEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

bool folderIsEmpty(const TempDir& folder) { return std::filesystem::is_empty(folder.path()); }

// Also serves as the unit that the streaming test repeats to build a long text.
const std::string kMapInfo = "map 1 \"WINNOWING HALL\"\nsky1 SKY2 0\n";

TEST(ZipEntryNames, TellWadsAndMapInfoTextsApart) {
  struct Case {
    std::string name;
    bool wad, mapInfo;
  };
  // The WAD column turns on a .wad ending in either case, so maps/wad, which lacks the dot, is no
  // WAD. The MAPINFO column looks at the last path part, after either kind of slash, up to its
  // first dot; a folder of that name does not count, and mapinfo.wad is a WAD alone.
  const std::vector<Case> cases = {
      {"maps/MAP01.wad", true, false},     {"MAPS/E1M1.WAD", true, false},     {"x.Wad", true, false},
      {"maps/wad", false, false},          {"maps/MAP01.wad.txt", false, false}, {"MAPINFO.txt", false, true},
      {"mapinfo", false, true},            {"sub/MapInfo.hexen.txt", false, true}, {"dir\\MAPINFO.TXT", false, true},
      {"ZMAPINFO.txt", false, false},      {"MAPINF.txt", false, false},       {"MAPINFO/readme.txt", false, false},
      {"MAPINFO/", false, false},          {"mapinfo.wad", true, false},       {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(archive::isWadEntry(c.name), c.wad) << c.name;
    EXPECT_EQ(archive::isMapInfoEntry(c.name), c.mapInfo) << c.name;
  }
}

TEST(ZipDetection, JudgesByTheFirstBytes) {
  TempDir folder;
  struct Case {
    std::string bytes;
    bool zip;
  };
  // The second case is an empty archive, a bare end record of 4 + 18 = 22 bytes. A three-byte
  // start is too short to decide on, and a central directory signature does not count as the start
  // of an archive.
  const std::vector<Case> cases = {
      {zipBytes(folder, {{"a.txt", "a"}}), true},
      {std::string("PK\5\6") + std::string(18, '\0'), true},
      {sampleWad(), false},
      {"PK\3", false},
      {"PK\1\2rest", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto source = platform::makeMemorySource(c.bytes);
    EXPECT_EQ(archive::looksLikeZip(*source), c.zip) << c.bytes.substr(0, 4);
  }
}

TEST(ZipArchive, ListsEntriesInTheArchivesOrder) {
  TempDir folder;
  std::string wad = sampleWad();
  // The third field of an archive entry, when true, stores the data without compression.
  // MAPINFO.txt uses it, which is why its two sizes are expected to be equal below while the
  // deflated WAD must shrink.
  auto opened = openBytes(zipBytes(folder, {{"maps/MAP01.wad", wad},
                                            {"MAPINFO.txt", kMapInfo, true},
                                            {"textures/readme.txt", "none"},
                                            {"maps/MAP02.WAD", wad}}));
  ASSERT_TRUE(opened.archive) << opened.damage;
  EXPECT_EQ(opened.damage, "");
  const auto& entries = opened.archive->entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(namesOf(entries),
            (std::vector<std::string>{"maps/MAP01.wad", "MAPINFO.txt", "textures/readme.txt", "maps/MAP02.WAD"}));
  EXPECT_EQ(entries[0].size, wad.size());
  EXPECT_LT(entries[0].compressedSize, wad.size());
  EXPECT_EQ(entries[1].size, kMapInfo.size());
  EXPECT_EQ(entries[1].compressedSize, kMapInfo.size());
  EXPECT_EQ(namesOf(opened.archive->wadEntries()), (std::vector<std::string>{"maps/MAP01.wad", "maps/MAP02.WAD"}));
  EXPECT_EQ(namesOf(opened.archive->mapInfoEntries()), (std::vector<std::string>{"MAPINFO.txt"}));

  // The folder part is dropped at either kind of slash and the archive name is put in capitals,
  // while the entry name after the colon keeps its own case and path.
  std::string archiveName = archive::archiveDisplayName("C:\\WADS\\mymaps.pk3");
  EXPECT_EQ(archiveName, "MYMAPS.PK3");
  EXPECT_EQ(archive::entryDisplayName(archiveName, entries[0]), "MYMAPS.PK3:maps/MAP01.wad");
  EXPECT_EQ(archive::entryDisplayName(archive::archiveDisplayName("pk/Big.Zip"), entries[3]),
            "BIG.ZIP:maps/MAP02.WAD");
}

TEST(ZipArchive, EmptyArchiveHasNoEntries) {
  auto opened = openBytes(std::string("PK\5\6") + std::string(18, '\0'));
  ASSERT_TRUE(opened.archive) << opened.damage;
  EXPECT_TRUE(opened.archive->entries().empty());
}

TEST(ZipArchive, InnerWadWalksAsTheFileDoesFromMemoryAndFromATemporaryFile) {
  TempDir folder, temporary;
  std::string wad = sampleWad();
  // This local does not hide the namespace of the same name: before a :: the language looks up
  // only namespaces, types and templates, so archive::UnpackedEntry still works below.
  std::string archive = zipBytes(folder, {{"maps/MAP01.wad", wad}, {"MAPINFO.txt", kMapInfo}});
  std::vector<std::string> expected = walkLog(platform::makeMemorySource(wad));
  // Keeps the comparison below from passing on two logs that are nearly empty.
  ASSERT_GT(expected.size(), 10u);

  struct Case {
    uint64_t inMemoryBytes;
    EntryStorage storage;
  };
  // The in-memory limit is inclusive: an entry of exactly wad.size() bytes stays in memory, and a
  // limit one byte lower sends it to a temporary file. The first case also needs the sample WAD to
  // fit within kInMemoryEntryBytes.
  for (Case c : {Case{archive::kInMemoryEntryBytes, EntryStorage::memory},
                 Case{wad.size(), EntryStorage::memory},
                 Case{wad.size() - 1, EntryStorage::temporaryFile},
                 Case{0, EntryStorage::temporaryFile}}) {
    SCOPED_TRACE(c.inMemoryBytes);
    UnpackLimits limits;
    limits.inMemoryBytes = c.inMemoryBytes;
    limits.temporaryFolder = temporary.path().string();
    auto opened = openBytes(archive, limits);
    ASSERT_TRUE(opened.archive) << opened.damage;
    archive::UnpackedEntry entry = opened.archive->unpack(opened.archive->wadEntries().at(0));
    ASSERT_TRUE(entry.source) << entry.damage;
    EXPECT_EQ(entry.damage, "");
    EXPECT_EQ(entry.storage, c.storage);
    EXPECT_EQ(entry.source->length(), wad.size());
    // The temporary file has no name, so nothing is left behind.
    EXPECT_TRUE(folderIsEmpty(temporary));
    // The unpacked bytes outlive the archive.
    opened.archive.reset();
    EXPECT_EQ(walkLog(std::move(entry.source)), expected);
  }
}

TEST(ZipArchive, StreamsAMapInfoTextInChunks) {
  TempDir folder;
  // Larger than one chunk, so it arrives in pieces.
  std::string text;
  while (text.size() < 700 * 1024) text += kMapInfo;
  auto opened = openBytes(zipBytes(folder, {{"maps/MAP01.wad", sampleWad()}, {"MAPINFO.txt", text}}));
  ASSERT_TRUE(opened.archive) << opened.damage;
  std::string copied;
  int chunks = 0;
  // The span is copied inside the callback and appended in order of arrival, so equality with the
  // original text shows that no piece is lost, repeated or out of order.
  auto damage = opened.archive->stream(opened.archive->mapInfoEntries().at(0), [&](std::span<const uint8_t> bytes) {
    copied.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ++chunks;
  });
  EXPECT_EQ(damage, std::nullopt);
  EXPECT_EQ(copied, text);
  EXPECT_GT(chunks, 1);
}

TEST(ZipArchive, DamagedArchiveIsRefusedWithAReason) {
  TempDir folder;
  std::string archive = zipBytes(folder, {{"maps/MAP01.wad", sampleWad()}, {"MAPINFO.txt", kMapInfo}});
  struct Case {
    std::string what, bytes, damage;
  };
  // Cutting 10 bytes leaves only 12 of the 22-byte end record. The other cases have no end record
  // at all, so the four share one text although their beginnings differ.
  const std::vector<Case> cases = {
      {"last bytes cut off", archive.substr(0, archive.size() - 10), "DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND"},
      {"cut in half", archive.substr(0, archive.size() / 2), "DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND"},
      {"only a local header", archive.substr(0, 30), "DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND"},
      {"a WAD", sampleWad(), "DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND"},
  };
  for (const Case& c : cases) {
    auto opened = openBytes(c.bytes);
    EXPECT_FALSE(opened.archive) << c.what;
    EXPECT_EQ(opened.damage, c.damage) << c.what;
  }
}

TEST(ZipArchive, DamagedEntryIsAnErrorValueAndTheOthersStillRead) {
  TempDir folder;
  std::string wad = sampleWad();
  struct Case {
    std::string what;
    bool stored;
    std::string damagePrefix;
  };
  // A changed byte in stored data passes the inflater and fails only the CRC;
  // in deflated data the inflater may refuse it first.
  for (const Case& c : {Case{"stored", true, "DAMAGED ENTRY -- CRC ERROR"}, Case{"deflated", false, "DAMAGED ENTRY -- "}}) {
    SCOPED_TRACE(c.what);
    std::string archive = zipBytes(folder, {{"maps/MAP01.wad", wad, c.stored}, {"MAPINFO.txt", kMapInfo}});
    // XOR with a nonzero value always changes the byte. The position must fall inside the first
    // entry's data, so the packed WAD has to be longer than 200 bytes.
    archive[dataOffset(archive, 0) + 200] ^= 0x5A;
    // A limit of 0 repeats the check by way of a temporary file, so damage must be reported alike
    // for both kinds of storage.
    for (uint64_t inMemory : {archive::kInMemoryEntryBytes, uint64_t{0}}) {
      UnpackLimits limits;
      limits.inMemoryBytes = inMemory;
      limits.temporaryFolder = folder.path().string();
      auto opened = openBytes(archive, limits);
      ASSERT_TRUE(opened.archive) << opened.damage;
      archive::UnpackedEntry entry = opened.archive->unpack(opened.archive->entries().at(0));
      EXPECT_FALSE(entry.source);
      // Searching backwards from position 0 can match only at the start, so this is a test for a
      // prefix; the rest of the text is left open.
      EXPECT_EQ(entry.damage.rfind(c.damagePrefix, 0), 0u) << entry.damage;
      std::string text;
      EXPECT_EQ(opened.archive->stream(opened.archive->entries().at(1),
                                       [&text](std::span<const uint8_t> bytes) {
                                         text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                                       }),
                std::nullopt);
      EXPECT_EQ(text, kMapInfo);
    }
  }
}

TEST(ZipArchive, EntryThatClaimsASizeItDoesNotHaveIsAnErrorValue) {
  TempDir folder;
  std::string wad = sampleWad();
  struct Case {
    std::string what;
    uint32_t claimed;
    std::string damage;
  };
  // The first case needs a sample WAD of more than 1000 bytes. The last claims 4294967280 bytes,
  // above the default bound of 2147483648 yet below 0xFFFFFFFF, which the ZIP format reserves to
  // announce a ZIP64 size.
  const std::vector<Case> cases = {
      {"longer than claimed", 1000, "DAMAGED ENTRY -- LONGER THAN ITS STATED SIZE"},
      {"shorter than claimed", static_cast<uint32_t>(wad.size() + 5000), "DAMAGED ENTRY -- "},
      {"claims gigabytes", 0xFFFFFFF0u, "DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 2147483648 BYTES)"},
  };
  for (bool stored : {true, false}) {
    std::string archive = zipBytes(folder, {{"maps/MAP01.wad", wad, stored}});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what + (stored ? ", stored" : ", deflated"));
      // The helper takes its string by value, so each case alters a fresh copy and the archive
      // built above stays whole.
      auto opened = openBytes(withClaimedSize(archive, c.claimed));
      ASSERT_TRUE(opened.archive) << opened.damage;
      ASSERT_EQ(opened.archive->entries().at(0).size, c.claimed);
      archive::UnpackedEntry entry = opened.archive->unpack(opened.archive->entries().at(0));
      EXPECT_FALSE(entry.source);
      EXPECT_EQ(entry.damage.rfind(c.damage, 0), 0u) << entry.damage;
    }
  }
}

TEST(ZipArchive, OversizedEntryIsRefusedAndNothingIsKept) {
  TempDir folder, temporary;
  std::string big(2 << 20, 'x');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  UnpackLimits limits;
  // The entry is 2097152 bytes, twice this bound of 1048576. With only 4096 bytes allowed in
  // memory it would belong in a temporary file, which gives the empty folder check below its
  // meaning.
  limits.entryBound = 1 << 20;
  limits.inMemoryBytes = 4096;
  limits.temporaryFolder = temporary.path().string();
  auto opened = openBytes(zipBytes(folder, {{"maps/BIG.wad", big}, {"maps/SMALL.wad", "PWAD"}}), limits);
  ASSERT_TRUE(opened.archive) << opened.damage;

  archive::UnpackedEntry entry = opened.archive->unpack(opened.archive->entries().at(0));
  EXPECT_FALSE(entry.source);
  EXPECT_EQ(entry.damage, "DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 1048576 BYTES)");
  uint64_t streamed = 0;
  EXPECT_EQ(opened.archive->stream(opened.archive->entries().at(0),
                                   [&streamed](std::span<const uint8_t> bytes) { streamed += bytes.size(); }),
            "DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 1048576 BYTES)");
  // The stated size is judged before any data is handed on, so the callback must not have run with
  // a single byte.
  EXPECT_EQ(streamed, 0u);
  EXPECT_TRUE(folderIsEmpty(temporary));

  // A refused entry leaves the archive usable. Four bytes are enough here, since unpacking does
  // not ask whether the content is a complete WAD.
  archive::UnpackedEntry small = opened.archive->unpack(opened.archive->entries().at(1));
  ASSERT_TRUE(small.source) << small.damage;
  EXPECT_EQ(small.source->length(), 4u);
}

TEST(ZipArchive, ZipBombStopsAtTheBound) {
  TempDir folder;
  const std::string zeros(50 << 20, '\0');
  std::string bomb = zipBytes(folder, {{"maps/BOMB.wad", zeros}});
  // Makes sure that the 52428800 zero bytes really packed down to less than 1 MiB; otherwise the
  // archive would be no bomb.
  ASSERT_LT(bomb.size(), 1u << 20);
  UnpackLimits limits;
  limits.entryBound = 1 << 20;
  limits.temporaryFolder = folder.path().string();
  struct Case {
    std::string what, bytes, damage;
  };
  // Honest, the bomb is refused by its stated size; lying, by the bytes
  // that run past the size it states.
  const std::vector<Case> cases = {
      {"honest", bomb, "DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER 1048576 BYTES)"},
      {"states 1000 bytes", withClaimedSize(bomb, 1000), "DAMAGED ENTRY -- LONGER THAN ITS STATED SIZE"},
      {"states the bound", withClaimedSize(bomb, 1 << 20), "DAMAGED ENTRY -- LONGER THAN ITS STATED SIZE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto opened = openBytes(c.bytes, limits);
    ASSERT_TRUE(opened.archive) << opened.damage;
    const archive::ZipEntry& only = opened.archive->entries().at(0);
    uint64_t streamed = 0;
    EXPECT_EQ(opened.archive->stream(only, [&streamed](std::span<const uint8_t> bytes) { streamed += bytes.size(); }),
              c.damage);
    // A false size may come to light only after some bytes were handed on, so this sets a ceiling
    // and does not demand zero.
    EXPECT_LE(streamed, 1u << 20);
    archive::UnpackedEntry entry = opened.archive->unpack(only);
    EXPECT_FALSE(entry.source);
    EXPECT_EQ(entry.damage, c.damage);
  }
}

TEST(ZipArchive, TemporaryFileThatCannotBeMadeIsAnErrorValue) {
  TempDir folder;
  UnpackLimits limits;
  // With no bytes allowed in memory even a small WAD needs a temporary file, so the bad folder is
  // bound to be used.
  limits.inMemoryBytes = 0;
  limits.temporaryFolder = folder.file("no such folder");
  auto opened = openBytes(zipBytes(folder, {{"maps/MAP01.wad", sampleWad()}}), limits);
  ASSERT_TRUE(opened.archive) << opened.damage;
  archive::UnpackedEntry entry = opened.archive->unpack(opened.archive->entries().at(0));
  EXPECT_FALSE(entry.source);
  EXPECT_EQ(entry.damage, "CANNOT UNPACK ENTRY -- TEMPORARY FILE: NO SUCH FILE OR DIRECTORY");
}

// Archive bytes whose reads fail once `failing` is set, as a bad disk would.
class FailingSource : public platform::ByteSource {
 public:
  FailingSource(std::string bytes, const bool& failing) : bytes_(std::move(bytes)), failing_(failing) {}
  uint64_t length() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override {
    // Thrown as an exception here, yet the test below expects it back as a damage text, so
    // ZipArchive has to catch it.
    if (failing_) throw platform::FatalError("cannot read the archive");
    // Must come before the subtraction, which would wrap to a huge count for an offset past the
    // end. With 100 bytes, a read of 32 at offset 90 yields 10, and one at 100 yields 0.
    if (offset >= bytes_.size()) return 0;
    size_t n = std::min<size_t>(out.size(), bytes_.size() - offset);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), n, out.begin());
    return n;
  }

 private:
  std::string bytes_;
  // A reference, so the test can switch failure on after the source has moved into the archive.
  // The flag must outlive the source.
  const bool& failing_;
};

TEST(ZipArchive, ReadErrorIsAnErrorValue) {
  TempDir folder;
  std::string archive = zipBytes(folder, {{"maps/MAP01.wad", sampleWad()}});
  bool failing = true;
  auto refused = ZipArchive::open(std::make_unique<FailingSource>(archive, failing));
  EXPECT_FALSE(refused.archive);
  EXPECT_EQ(refused.damage, "DAMAGED ARCHIVE -- READ ERROR");

  failing = false;
  auto opened = ZipArchive::open(std::make_unique<FailingSource>(archive, failing));
  ASSERT_TRUE(opened.archive) << opened.damage;
  // Set only after opening has succeeded, so the failure strikes the reading of the entry and
  // gives the entry's text, not the archive's.
  failing = true;
  EXPECT_EQ(opened.archive->unpack(opened.archive->entries().at(0)).damage, "DAMAGED ENTRY -- READ ERROR");
}

}  // namespace
