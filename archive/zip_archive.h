#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"

namespace archive {

// The most bytes one entry may unpack to unless the caller asks for fewer:
// no WAD can address more.
inline constexpr uint64_t kDefaultEntryBound = uint64_t{2} << 30;
// The most bytes all the entries of one archive may unpack to together, so
// entries sharing one stream cannot unpack it again and again.
inline constexpr uint64_t kDefaultArchiveBound = uint64_t{16} << 30;
// Entries up to this size are unpacked into memory, larger ones into a
// temporary file, so memory stays small however large an entry is.
inline constexpr uint64_t kInMemoryEntryBytes = uint64_t{4} << 20;

// How far entries are unpacked and where.
struct UnpackLimits {
  uint64_t entryBound = kDefaultEntryBound;
  uint64_t archiveBound = kDefaultArchiveBound;
  uint64_t inMemoryBytes = kInMemoryEntryBytes;
  // The folder for temporary files; empty: $TMPDIR, else /tmp.
  std::string temporaryFolder;
};

// The file begins as a ZIP archive does: a local header ("PK\3\4") or, when
// it holds nothing, the end record ("PK\5\6"). Judged by content, not name.
bool looksLikeZip(platform::ByteSource& source);

// One entry of the archive's directory, as the directory states it.
struct ZipEntry {
  uint64_t index = 0;
  std::string name;  // the path as stored, "/" between folders
  uint64_t size = 0;
  uint64_t compressedSize = 0;
  bool dataPastEnd = false;  // the directory puts its data past the archive's end
};

// A WAD inside an archive: the name ends in ".wad", any case.
bool isWadEntry(std::string_view name);
// A MAPINFO text: the base name (no folder, no extension) begins with
// "MAPINFO", any case. A WAD entry is never one.
bool isMapInfoEntry(std::string_view name);

// The name an archive's MAPINFO entries are shown and reported under: the
// base name upper-cased, as for a WAD.
std::string archiveDisplayName(std::string_view path);
// The name a WAD inside an archive is shown under: "ARCHIVE.PK3:maps/name.wad".
std::string entryDisplayName(std::string_view archiveDisplay, const ZipEntry& entry);

// Where an unpacked entry's bytes are held.
enum class EntryStorage { memory, temporaryFile };

// An entry's bytes, checked to the end, or why they cannot be had.
struct UnpackedEntry {
  std::unique_ptr<platform::ByteSource> source;  // null when `damage` is set
  EntryStorage storage = EntryStorage::memory;
  std::string damage;  // an upper-case reason, such as "DAMAGED ENTRY -- CRC ERROR"
};

struct OpenedArchive;
class ZipEntryReader;

// A ZIP archive read through a ByteSource, read only.
class ZipArchive {
 public:
  // Reads the archive's directory from `source` (a file opened with
  // openFileSource, or memory); the archive keeps the source.
  static OpenedArchive open(std::unique_ptr<platform::ByteSource> source, UnpackLimits limits = {});

  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Every entry in the archive's order, folders included.
  const std::vector<ZipEntry>& entries() const { return entries_; }
  std::vector<ZipEntry> wadEntries() const;
  std::vector<ZipEntry> mapInfoEntries() const;

  // The whole entry unpacked and its CRC checked; the bytes stay valid after
  // the archive is closed.
  UnpackedEntry unpack(const ZipEntry& entry);

  // What unpack does first, in the archive's order: the reason the entry is
  // not unpacked, or nothing, its bytes then counted against the archive's
  // bound. An entry claimed here may be unpacked by a reader of its own.
  std::optional<std::string> claim(const ZipEntry& entry);
  // A reader of the same archive for another thread, which unpacks claimed
  // entries as unpack would; it outlives the archive.
  std::unique_ptr<ZipEntryReader> openReader() const;

  // Passes the entry's bytes to `visit` in chunks as they are unpacked, in
  // bounded memory. Damage found midway (a CRC error only at the very end)
  // is returned after the chunks before it have been passed.
  std::optional<std::string> stream(const ZipEntry& entry,
                                    const std::function<void(std::span<const uint8_t>)>& visit);

  struct State;

 private:
  ZipArchive() = default;

  std::unique_ptr<State> state_;
  UnpackLimits limits_;
  std::vector<ZipEntry> entries_;
  std::vector<uint8_t> buffer_;
  uint64_t unpacked_ = 0;  // bytes of all the entries unpacked so far
};

// The entries of an archive unpacked apart from it, each already claimed
// from the archive, in a libzip handle of its own: one thread at a time.
class ZipEntryReader {
 public:
  ~ZipEntryReader();
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  UnpackedEntry unpack(const ZipEntry& entry);

 private:
  friend class ZipArchive;
  ZipEntryReader() = default;

  std::unique_ptr<ZipArchive::State> state_;
  // Why the archive could not be opened again, for every entry asked of it.
  std::string damage_;
  UnpackLimits limits_;
  std::vector<uint8_t> buffer_;
};

// An open archive, or why the file cannot be read as one.
struct OpenedArchive {
  std::unique_ptr<ZipArchive> archive;  // null when `damage` is set
  std::string damage;  // an upper-case reason, such as "DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND"
};

}  // namespace archive
