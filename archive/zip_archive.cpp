/*
 * Opens a ZIP archive with libzip over a shared byte source, lists its directory and unpacks
 * entries within size limits, turning libzip's failures into upper-case reasons. Opening builds a
 * State, which serves libzip's reads from the source, then copies the directory into a list and
 * refuses archives whose entries overlap. Unpacking has two steps: claim checks an entry and
 * counts its stated size against the archive's bound, then State::read pulls the bytes through a
 * reused buffer. Readers for other threads get a State of their own over the same source and rely
 * on entries having been claimed first.
 */
#include "archive/zip_archive.h"

#include "libraries/zip_functions.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <mutex>

#include "text/answer_parsing.h"
#include "text/name_checks.h"
#include "platform/temporary_file.h"
#include "ziplayout/zip_layout.h"

namespace archive {

namespace {

// Unpacking reads this much at a time, into one buffer per archive.
constexpr size_t kChunkBytes = 256 * 1024;

// Only `text` is upper-cased, so `suffix` must already be in capitals: "maps/a.wad" matches ".WAD"
// but would never match ".wad". The size test comes first because the subtraction would wrap on a
// shorter text.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text::upperCase(text.substr(text.size() - suffix.size())) == suffix;
}

std::string zipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The message belongs to `error`, so it is copied before zip_error_fini releases it.
  std::string text = text::upperCase(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

std::string archiveDamage(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
      return "DAMAGED ARCHIVE -- END OF ARCHIVE NOT FOUND";
    case ZIP_ER_INCONS:
      return "DAMAGED ARCHIVE -- DIRECTORY INCONSISTENT";
    case ZIP_ER_EOF:
      return "DAMAGED ARCHIVE -- TRUNCATED";
    case ZIP_ER_MULTIDISK:
      return "DAMAGED ARCHIVE -- SPLIT ACROSS SEVERAL FILES";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
      return "DAMAGED ARCHIVE -- READ ERROR";
    case ZIP_ER_MEMORY:
      return "DAMAGED ARCHIVE -- DIRECTORY TOO LARGE FOR MEMORY";
    default:
      return "DAMAGED ARCHIVE -- " + zipErrorText(code);
  }
}

// The same libzip code can mean different things for an entry and for the whole archive, hence a
// table apart from archiveDamage: ZIP_ER_INCONS here blames one entry, there the directory.
std::string entryDamage(int code) {
  switch (code) {
    case ZIP_ER_CRC:
      return "DAMAGED ENTRY -- CRC ERROR";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
      return "DAMAGED ENTRY -- BAD COMPRESSED DATA";
    case ZIP_ER_COMPNOTSUPP:
      return "DAMAGED ENTRY -- UNSUPPORTED COMPRESSION METHOD";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "DAMAGED ENTRY -- ENCRYPTED";
    case ZIP_ER_INCONS:
      return "DAMAGED ENTRY -- INCONSISTENT WITH THE DIRECTORY";
    case ZIP_ER_EOF:
      return "DAMAGED ENTRY -- TRUNCATED";
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
      return "DAMAGED ENTRY -- READ ERROR";
    case ZIP_ER_MEMORY:
      return "DAMAGED ENTRY -- OUT OF MEMORY";
    default:
      return "DAMAGED ENTRY -- " + zipErrorText(code);
  }
}

std::string tooLarge(uint64_t bound) {
  return "DAMAGED ENTRY -- TOO LARGE TO UNPACK (OVER " + std::to_string(bound) + " BYTES)";
}

std::string temporaryFileProblem(const std::string& reason) {
  return "CANNOT UNPACK ENTRY -- TEMPORARY FILE: " + text::upperCase(reason);
}

}  // namespace

// The source libzip reads the archive through, and the open archive.
struct ZipArchive::State {
  // Shared with the archive's other readers, each reading by position.
  std::shared_ptr<platform::ByteSource> source;
  // Each State keeps its own read position, so several can share one source without moving each
  // other's place.
  uint64_t position = 0;
  // Holds the last failure of command until libzip asks for it with ZIP_SOURCE_ERROR.
  zip_error_t error{};
  zip_t* zip = nullptr;

  State() { zip_error_init(&error); }
  ~State() {
    // Discarding closes the archive without writing and calls back into command to close and free
    // the source, so it must run while `error` and the other members are still alive.
    if (zip != nullptr) zip_discard(zip);
    zip_error_fini(&error);
  }

  // libzip's read-only seekable source protocol over the ByteSource.
  zip_int64_t command(void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    switch (cmd) {
      case ZIP_SOURCE_OPEN:
        position = 0;
        return 0;
      case ZIP_SOURCE_READ:
        try {
          // A read may return fewer bytes than asked for. The position moves by what was really
          // read, and 0 tells libzip that the source has ended.
          size_t got = source->readAt(position, std::span<uint8_t>(static_cast<uint8_t*>(data), length));
          position += got;
          return static_cast<zip_int64_t>(got);
        } catch (const std::exception&) {
          // Nothing may unwind through libzip; the failure becomes its read error.
          zip_error_set(&error, ZIP_ER_READ, 0);
          return -1;
        }
      // There is nothing to release: the State belongs to the archive or reader that holds it, not
      // to libzip.
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_FREE:
        return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = source->length();
        // Only the size is marked valid, so libzip takes no other field of the structure as known.
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error, data, length);
      case ZIP_SOURCE_SEEK: {
        // `data` holds an offset and what it is relative to: the start, the current position or
        // the end. A target outside the source gives -1 with `error` filled in, and the position
        // stays where it was.
        zip_int64_t target = zip_source_seek_compute_offset(position, source->length(), data, length, &error);
        if (target < 0) return -1;
        position = static_cast<uint64_t>(target);
        return 0;
      }
      case ZIP_SOURCE_TELL:
        return static_cast<zip_int64_t>(position);
      case ZIP_SOURCE_SUPPORTS:
        // libzip learns from this list, which must end in -1, what the source can do. Seek and
        // tell make it seekable, which reading a directory at the end of the file needs, and the
        // lack of write commands makes it read only.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
      default:
        zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  // libzip takes a plain function pointer, so this static function turns the pointer given to
  // zip_source_function_create back into the State.
  static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    return static_cast<State*>(state)->command(data, length, cmd);
  }

  // Unpacks one entry, at most one byte past its stated size, passing the
  // bytes to `take`, which may stop the unpacking with a reason.
  std::optional<std::string> read(const ZipEntry& entry, uint64_t bound, std::vector<uint8_t>& buffer,
                                  const std::function<std::optional<std::string>(std::span<const uint8_t>)>& take) {
    // Checked here as well as in claim, since a reader's unpack comes straight to this method.
    // Nothing is opened for an entry over the bound.
    if (entry.size > bound) return tooLarge(bound);
    zip_file_t* file = zip_fopen_index(zip, entry.index, 0);
    if (file == nullptr) return entryDamage(zip_error_code_zip(zip_get_error(zip)));
    std::optional<std::string> damage;
    uint64_t total = 0;
    for (;;) {
      // The byte past the stated size catches a longer stream; the read that
      // meets the end is the one that checks the CRC.
      uint64_t room = entry.size + 1 - total;
      // With a buffer of 262144 bytes and an entry of 300000, full reads ask for 262144, then
      // 37857 and get 37856, then ask for 1 and get 0, which ends the loop. `room` never falls to
      // 0, because a total above the stated size has already left the loop.
      zip_int64_t got = zip_fread(file, buffer.data(), std::min<uint64_t>(buffer.size(), room));
      if (got < 0) {
        damage = entryDamage(zip_error_code_zip(zip_file_get_error(file)));
        break;
      }
      if (got == 0) {
        if (total < entry.size) damage = "DAMAGED ENTRY -- SHORTER THAN ITS STATED SIZE";
        break;
      }
      total += static_cast<uint64_t>(got);
      // Tested before `take` sees the chunk, so no more than the stated size is ever passed on.
      // For a stated size of 3 and a longer stream, the first read may return 4 bytes, and none of
      // them are delivered.
      if (total > entry.size) {
        damage = "DAMAGED ENTRY -- LONGER THAN ITS STATED SIZE";
        break;
      }
      damage = take(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(got)));
      if (damage) break;
    }
    zip_fclose(file);
    return damage;
  }
};

bool looksLikeZip(platform::ByteSource& source) {
  uint8_t first[4] = {};
  // A source shorter than four bytes is not a ZIP, whatever it begins with.
  if (source.readAt(0, first) < sizeof first || first[0] != 'P' || first[1] != 'K') return false;
  return (first[2] == 3 && first[3] == 4) || (first[2] == 5 && first[3] == 6);
}

bool isWadEntry(std::string_view name) { return endsWithNoCase(name, ".WAD"); }

bool isMapInfoEntry(std::string_view name) {
  if (isWadEntry(name)) return false;
  size_t separator = name.find_last_of("/\\");
  // For "maps/MapInfo.txt" the base becomes "MapInfo.txt", then "MapInfo", which matches.
  // "mapinfo2.lmp" matches too, "ZMAPINFO" does not, and a folder entry such as "mapinfo/" leaves
  // an empty base and fails the length test.
  std::string_view base = separator == std::string_view::npos ? name : name.substr(separator + 1);
  base = base.substr(0, base.find('.'));
  return base.size() >= 7 && text::upperCase(base.substr(0, 7)) == "MAPINFO";
}

std::string archiveDisplayName(std::string_view path) { return text::wadBaseName(path); }

std::string entryDisplayName(std::string_view archiveDisplay, const ZipEntry& entry) {
  std::string name(archiveDisplay);
  name += ':';
  name += entry.name;
  return name;
}

namespace {

// A libzip handle over `source`, or why the bytes are no archive. One at a
// time: libzip reads each entry's time through the C library's time zone,
// whose lock the workers would only queue on (and the race checker cannot see).
std::unique_ptr<ZipArchive::State> openState(std::shared_ptr<platform::ByteSource> source, std::string& damage) {
  static std::mutex opening;
  std::lock_guard lock(opening);
  // libzip keeps the State's address for its callbacks, so the State lives on the heap. Moving the
  // unique_ptr later does not move the State itself.
  auto state = std::make_unique<ZipArchive::State>();
  state->source = std::move(source);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* zipSource = zip_source_function_create(&ZipArchive::State::callback, state.get(), &error);
  if (zipSource == nullptr) {
    damage = archiveDamage(zip_error_code_zip(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  state->zip = zip_open_from_source(zipSource, ZIP_RDONLY, &error);
  if (state->zip == nullptr) {
    // A failed open leaves the source with the caller, who must free it. After a successful open
    // the archive owns it, and zip_discard releases it.
    zip_source_free(zipSource);
    damage = archiveDamage(zip_error_code_zip(&error));
    zip_error_fini(&error);
    return nullptr;
  }
  zip_error_fini(&error);
  return state;
}

// An entry already claimed, unpacked whole into memory or, when large, a temporary file.
UnpackedEntry unpackClaimed(ZipArchive::State& state, const UnpackLimits& limits, std::vector<uint8_t>& buffer,
                            const ZipEntry& entry) {
  UnpackedEntry unpacked;
  std::optional<std::string> damage;
  // The limit itself still goes to memory: by default an entry of 4194304 bytes does, and one of
  // 4194305 goes to a temporary file.
  if (entry.size <= limits.inMemoryBytes) {
    std::string bytes;
    // State::read passes on no more than the stated size, so the string need not grow again while
    // chunks are appended.
    bytes.reserve(static_cast<size_t>(entry.size));
    damage = state.read(entry, limits.entryBound, buffer, [&bytes](std::span<const uint8_t> chunk) {
      bytes.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
      return std::optional<std::string>();
    });
    // On damage `source` stays null and the bytes gathered so far are dropped, so a caller never
    // gets a partial entry.
    if (!damage) unpacked.source = platform::makeMemorySource(std::move(bytes));
  } else {
    std::string problem;
    std::unique_ptr<platform::TemporaryFile> file = platform::TemporaryFile::create(limits.temporaryFolder, problem);
    if (!file) {
      unpacked.damage = temporaryFileProblem(problem);
      return unpacked;
    }
    damage = state.read(entry, limits.entryBound, buffer, [&file](std::span<const uint8_t> chunk) {
      // A failed write is returned as a reason, which stops State::read at once instead of
      // unpacking the rest for nothing.
      std::optional<std::string> failed = file->append(chunk);
      return failed ? std::optional<std::string>(temporaryFileProblem(*failed)) : std::nullopt;
    });
    unpacked.storage = EntryStorage::temporaryFile;
    if (!damage) unpacked.source = platform::TemporaryFile::toSource(std::move(file));
  }
  if (damage) unpacked.damage = *damage;
  return unpacked;
}

}  // namespace

OpenedArchive ZipArchive::open(std::unique_ptr<platform::ByteSource> source, UnpackLimits limits) {
  try {
    // This comes before any other libzip call, so that a missing library becomes an ordinary
    // reason for the caller.
    libraries::zipLibrary();
  } catch (const libraries::MissingLibrary& missing) {
    return OpenedArchive{nullptr, missing.what()};
  }
  std::string damage;
  std::unique_ptr<State> state = openState(std::move(source), damage);
  if (!state) return OpenedArchive{nullptr, damage};

  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  zip_int64_t count = zip_get_num_entries(state->zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    // ZIP_FL_ENC_RAW gives names as the bytes stored, with no conversion of their character set.
    // One entry that cannot be described refuses the whole archive.
    if (zip_stat_index(state->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) {
      return OpenedArchive{nullptr, archiveDamage(zip_error_code_zip(zip_get_error(state->zip)))};
    }
    ZipEntry entry;
    entry.index = static_cast<uint64_t>(i);
    // libzip marks which fields it could fill. Those not marked keep the defaults of ZipEntry, an
    // empty name or a size of 0.
    if ((stat.valid & ZIP_STAT_NAME) && stat.name != nullptr) entry.name = stat.name;
    if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
    if (stat.valid & ZIP_STAT_COMP_SIZE) entry.compressedSize = stat.comp_size;
    archive->entries_.push_back(std::move(entry));
  }
  // Entries sharing bytes would unpack one stream many times over.
  platform::ByteSource& bytes = *state->source;
  ziplayout::ZipLayout layout = ziplayout::zipLayout(
      [&bytes](uint64_t offset, std::span<uint8_t> out) { return bytes.readAt(offset, out); }, bytes.length());
  if (layout.read && layout.overlapping) return OpenedArchive{nullptr, "DAMAGED ARCHIVE -- OVERLAPPING ENTRIES"};
  // The flags are matched to entries by index, so they are used only when both lists have the same
  // length. Otherwise `dataPastEnd` stays false for all.
  if (layout.read && layout.pastEnd.size() == archive->entries_.size()) {
    for (size_t i = 0; i < layout.pastEnd.size(); ++i) archive->entries_[i].dataPastEnd = layout.pastEnd[i];
  }
  archive->state_ = std::move(state);
  archive->limits_ = std::move(limits);
  archive->buffer_.resize(kChunkBytes);
  return OpenedArchive{std::move(archive), {}};
}

// Defined here because destroying the unique_ptr needs the full State, which the header only
// declares.
ZipArchive::~ZipArchive() = default;

std::vector<ZipEntry> ZipArchive::wadEntries() const {
  std::vector<ZipEntry> wads;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(wads),
               [](const ZipEntry& entry) { return isWadEntry(entry.name); });
  return wads;
}

std::vector<ZipEntry> ZipArchive::mapInfoEntries() const {
  std::vector<ZipEntry> texts;
  std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(texts),
               [](const ZipEntry& entry) { return isMapInfoEntry(entry.name); });
  return texts;
}

std::optional<std::string> ZipArchive::claim(const ZipEntry& entry) {
  if (entry.dataPastEnd) return "DAMAGED ENTRY -- DATA PAST THE END OF THE ARCHIVE";
  if (entry.size > limits_.entryBound) return tooLarge(limits_.entryBound);
  // Comparing with what is left, rather than adding, cannot overflow, and the min keeps the
  // subtraction from wrapping. With a bound of 100 and 70 used, an entry of 30 is accepted and one
  // of 31 refused.
  if (entry.size > limits_.archiveBound - std::min(unpacked_, limits_.archiveBound)) {
    return "DAMAGED ENTRY -- THE ARCHIVE UNPACKS TO OVER " + std::to_string(limits_.archiveBound) + " BYTES";
  }
  // The stated size is counted before unpacking and not given back if that fails. Claiming an
  // entry twice counts it twice.
  unpacked_ += entry.size;
  return std::nullopt;
}

UnpackedEntry ZipArchive::unpack(const ZipEntry& entry) {
  if (std::optional<std::string> refused = claim(entry)) {
    UnpackedEntry unpacked;
    unpacked.damage = *refused;
    return unpacked;
  }
  return unpackClaimed(*state_, limits_, buffer_, entry);
}

std::unique_ptr<ZipEntryReader> ZipArchive::openReader() const {
  std::unique_ptr<ZipEntryReader> reader(new ZipEntryReader());
  // The reader shares the byte source but opens a libzip handle of its own. A failure does not
  // give a null reader: the reason is kept, and each unpack returns it.
  reader->state_ = openState(state_->source, reader->damage_);
  reader->limits_ = limits_;
  reader->buffer_.resize(kChunkBytes);
  return reader;
}

ZipEntryReader::~ZipEntryReader() = default;

UnpackedEntry ZipEntryReader::unpack(const ZipEntry& entry) {
  if (!state_) {
    // The file changed since the archive was opened.
    UnpackedEntry unpacked;
    unpacked.damage = damage_;
    return unpacked;
  }
  return unpackClaimed(*state_, limits_, buffer_, entry);
}

std::optional<std::string> ZipArchive::stream(const ZipEntry& entry,
                                              const std::function<void(std::span<const uint8_t>)>& visit) {
  if (std::optional<std::string> refused = claim(entry)) return refused;
  // `visit` returns nothing, so it cannot stop the stream: the wrapper always answers "go on", and
  // only damage ends it early.
  return state_->read(entry, limits_.entryBound, buffer_, [&visit](std::span<const uint8_t> chunk) {
    visit(chunk);
    return std::optional<std::string>();
  });
}

}  // namespace archive
