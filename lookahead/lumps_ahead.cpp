#include "lookahead/lumps_ahead.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/map_format.h"

namespace lookahead {

namespace {

// A batch of lumps is counted as one task once it holds this many bytes
// (or its lump is the WAD's last); bytes queued ahead of the walk, per
// worker: enough that a large lump at the head leaves the others busy, few
// enough that the counts held stay small.
constexpr uint64_t kBatchBytes = 1024 * 1024;
constexpr uint64_t kBytesAheadPerWorker = 8 * kBatchBytes;
// Workers cost their start and their memory: a WAD with less to read than
// kWorthCost is counted by its walk alone; one with more gets two, and one
// more for every kCostPerWorker. Parsing a TEXTMAP costs about ten times as
// much as counting a binary lump of the same size.
constexpr uint64_t kWorthCost = 1024 * 1024;
constexpr uint64_t kCostPerWorker = 12 * 1024 * 1024;
constexpr uint64_t kTextmapCostFactor = 10;
// More threads than processors would only hold memory; so would more than
// this many on a machine of very many.
constexpr size_t kMostWorkers = 64;
// Directory entries read at a time.
constexpr size_t kWindowEntries = 4096;

bool isReadLump(const wad::LumpName& name) {
  return wad::isTextmap(name) || wad::nameStartsWith(name, "THINGS") || wad::nameStartsWith(name, "LINEDEFS") ||
         wad::nameStartsWith(name, "SECTORS");
}

bool sameEntry(const wad::DirectoryEntry& a, const wad::DirectoryEntry& b) {
  return a.offset == b.offset && a.size == b.size && a.name == b.name;
}

}  // namespace

std::unique_ptr<wad::WadReader> LumpsAhead::ReaderPool::take() {
  std::lock_guard lock(mutex_);
  if (free_.empty()) return std::make_unique<wad::WadReader>();
  std::unique_ptr<wad::WadReader> reader = std::move(free_.back());
  free_.pop_back();
  return reader;
}

void LumpsAhead::ReaderPool::give(std::unique_ptr<wad::WadReader> reader) noexcept {
  reader->close();
  std::lock_guard lock(mutex_);
  // Without room to keep it, the reader is let go.
  try {
    free_.push_back(std::move(reader));
  } catch (...) {
  }
}

bool LumpsAhead::Claim::count() {
  if (claimed.exchange(true)) return false;
  // Whatever fails here (memory), the walk waiting for the batch is answered.
  try {
    // A reader and its read buffer serve batch after batch.
    struct Lent {
      ReaderPool& pool;
      std::unique_ptr<wad::WadReader> reader = pool.take();
      ~Lent() { pool.give(std::move(reader)); }
    } lent{*readers};
    wad::WadReader& reader = *lent.reader;
    reader.openSource(source);
    Batch counted(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      // A lump that cannot be read fails where the walk takes it, not the lumps beside it.
      try {
        counted[i].count = census::countLump(reader, entries[i], options);
      } catch (...) {
        counted[i].failure = std::current_exception();
      }
    }
    promise.set_value(std::move(counted));
  } catch (...) {
    promise.set_exception(std::current_exception());
  }
  return true;
}

LumpsAhead::LumpsAhead(size_t workers, const census::ExaminationOptions& options)
    : workers_(std::max<size_t>(workers, 1)), options_(options) {}

LumpsAhead::~LumpsAhead() = default;

census::CountsAhead LumpsAhead::counts() {
  return [this](wad::WadReader& reader, const wad::DirectoryEntry& entry) { return take(reader, entry); };
}

void LumpsAhead::startWad(const std::shared_ptr<platform::ByteSource>& source) {
  finishWad();
  source_ = source;
  directory_.openSource(source);
  try {
    header_ = directory_.readHeader();
  } catch (const std::exception&) {
    // Only the walk's own reads decide what fails, and where.
    return;
  }
  if (directory_.damage(header_)) return;
  wadOptions_ = options_;
  uint64_t cost = 0;
  wad::DirectoryEntry entry;
  while (nextReadEntry(entry)) cost += wad::isTextmap(entry.name) ? kTextmapCostFactor * entry.size : entry.size;
  next_ = 0;
  windowFirst_ = 0;
  windowCount_ = 0;
  const size_t most = std::min({workers_, parallel::processorCount(), kMostWorkers});
  if (cost < kWorthCost || most < 2) return;
  const size_t workers = static_cast<size_t>(std::clamp<uint64_t>(cost / kCostPerWorker, 2, most));
  counting_ = true;
  // Once started they stay for later WADs; a WAD worth more starts more.
  if (!work_ || work_->workers() < workers) {
    work_.reset();
    work_ = std::make_unique<parallel::OrderedWork>(workers);
  }
}

void LumpsAhead::finishWad() {
  pending_.clear();
  pendingBytes_ = 0;
  counting_ = false;
  directory_.close();
  source_.reset();
  next_ = 0;
  windowFirst_ = 0;
  windowCount_ = 0;
}

bool LumpsAhead::nextReadEntry(wad::DirectoryEntry& entry) {
  while (next_ < header_.lumpCount) {
    if (next_ < windowFirst_ || next_ >= windowFirst_ + windowCount_) {
      const size_t wanted = static_cast<size_t>(std::min<uint64_t>(header_.lumpCount - next_, kWindowEntries));
      window_.resize(wanted * wad::EntryLayout::bytes);
      size_t got = 0;
      try {
        got = directory_.read(header_.directoryOffset + next_ * wad::EntryLayout::bytes, window_);
      } catch (const std::exception&) {
        // Nothing more is counted ahead; the walk's own reads meet the fault.
      }
      windowFirst_ = next_;
      windowCount_ = got / wad::EntryLayout::bytes;
      // The file shrank below its directory: the walk stops there too.
      if (windowCount_ == 0) {
        next_ = header_.lumpCount;
        return false;
      }
    }
    const uint8_t* p = window_.data() + (next_ - windowFirst_) * wad::EntryLayout::bytes;
    ++next_;
    std::memcpy(entry.name.data(), p + wad::EntryLayout::name, entry.name.size());
    if (!isReadLump(entry.name)) continue;
    entry.offset = wad::le32(p + wad::EntryLayout::offset);
    entry.size = wad::le32(p + wad::EntryLayout::size);
    return true;
  }
  return false;
}

void LumpsAhead::fill() {
  while (pendingBytes_ < kBytesAheadPerWorker * work_->workers()) {
    std::vector<wad::DirectoryEntry> entries;
    uint64_t bytes = 0;
    wad::DirectoryEntry entry;
    while (bytes < kBatchBytes && nextReadEntry(entry)) {
      entries.push_back(entry);
      bytes += entry.size;
    }
    if (entries.empty()) return;
    auto batch = std::make_shared<Claim>();
    batch->readers = &readers_;
    batch->entries = entries;
    batch->source = source_;
    batch->options = wadOptions_;
    work_->aside([batch] { batch->count(); });
    for (size_t i = 0; i < entries.size(); ++i) pending_.push_back({entries[i], batch, i});
    pendingBytes_ += bytes;
  }
}

std::shared_ptr<const census::LumpCount> LumpsAhead::take(wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  const std::shared_ptr<platform::ByteSource>& source = reader.source();
  if (!source) return nullptr;
  if (source != source_) startWad(source);
  if (!counting_) return nullptr;
  fill();
  while (!pending_.empty()) {
    Pending front = std::move(pending_.front());
    pending_.pop_front();
    pendingBytes_ -= front.entry.size;
    // Lumps the walk passed by are dropped, counted or not.
    if (!sameEntry(front.entry, entry)) continue;
    fill();
    front.batch->count();
    const Counted& counted = front.batch->counts.get()[front.index];
    if (counted.failure) std::rethrow_exception(counted.failure);
    return std::shared_ptr<const census::LumpCount>(front.batch, &counted.count);
  }
  // Not queued: found in the directory, so the lumps after it are counted ahead.
  wad::DirectoryEntry next;
  while (nextReadEntry(next)) {
    if (sameEntry(next, entry)) break;
  }
  fill();
  return nullptr;
}

}  // namespace lookahead
