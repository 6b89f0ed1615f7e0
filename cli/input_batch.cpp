#include "cli/input_batch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "cli/input_kind.h"
#include "cli/input_sources.h"
#include "console/console.h"
#include "console/directory_listing.h"
#include "text/name_checks.h"
#include "text/name_cut.h"
#include "text/screen_text.h"

namespace cli {

namespace {

// What a FILE holds, judged by its content: a ZIP archive, or else a WAD.
struct OpenedFile {
  std::unique_ptr<platform::ByteSource> source;  // null: missing or unreadable
  bool zip = false;
};

OpenedFile openFile(const std::string& name, std::shared_ptr<platform::ByteSource> given) {
  OpenedFile file;
  file.source = given ? sharedView(std::move(given)) : platform::openInputFile(name).source;
  file.zip = file.source && archive::looksLikeZip(*file.source);
  return file;
}

// The readers of one archive on the workers, lent to one entry at a time and
// opened as more are wanted at once, up to a bound: each holds the
// archive's whole directory, so an archive of many entries gets fewer. The
// archive stays open while its entries wait.
class ArchiveReaders {
 public:
  ArchiveReaders(std::shared_ptr<const archive::ZipArchive> opened, size_t workers)
      : archive_(std::move(opened)),
        most_(std::clamp<size_t>(kReadersBytes / std::max<size_t>(1, archive_->entries().size() * kBytesPerEntry), 1,
                                 workers)) {}

  archive::UnpackedEntry unpack(const archive::ZipEntry& entry) {
    // Given back however the unpacking ends, so no worker waits for it in vain.
    struct Lent {
      ArchiveReaders& readers;
      std::unique_ptr<archive::ZipEntryReader> reader;
      ~Lent() { readers.give(std::move(reader)); }
    } lent{*this, take()};
    return lent.reader->unpack(entry);
  }

 private:
  // What the readers' directories may hold together, and about what one
  // entry of a directory takes.
  static constexpr size_t kReadersBytes = 12 << 20;
  static constexpr size_t kBytesPerEntry = 640;

  std::unique_ptr<archive::ZipEntryReader> take() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [this] { return !free_.empty() || opened_ < most_; });
    if (!free_.empty()) {
      std::unique_ptr<archive::ZipEntryReader> reader = std::move(free_.back());
      free_.pop_back();
      return reader;
    }
    ++opened_;
    lock.unlock();
    try {
      return archive_->openReader();
    } catch (...) {
      std::lock_guard relock(mutex_);
      --opened_;
      returned_.notify_one();
      throw;
    }
  }

  void give(std::unique_ptr<archive::ZipEntryReader> reader) noexcept {
    {
      std::lock_guard lock(mutex_);
      // Without room to keep it, the reader is let go and another may be opened.
      try {
        free_.push_back(std::move(reader));
      } catch (...) {
        --opened_;
      }
    }
    returned_.notify_one();
  }

  std::shared_ptr<const archive::ZipArchive> archive_;
  const size_t most_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<archive::ZipEntryReader>> free_;
  size_t opened_ = 0;
};

bool hasWadMark(platform::ByteSource& source) {
  std::array<uint8_t, 4> mark{};
  if (source.readAt(0, mark) != mark.size()) return false;
  const std::string_view text(reinterpret_cast<const char*>(mark.data()), mark.size());
  return text == "IWAD" || text == "PWAD";
}

// A job of several WADs takes about this long on a worker, and holds at
// most so many: long enough that handing it over costs little beside it,
// short enough that the workers stay evenly busy and its output small.
constexpr uint64_t kJobNanoseconds = 500'000;
constexpr size_t kMostWadsInAJob = 16;

}  // namespace

bool namesOneWad(const std::vector<InputName>& inputs) {
  if (inputs.size() != 1 || inputs[0].listing) return false;
  const std::string& name = inputs[0].name;
  return name != kStandardInputName && inputKindOf(name) == InputKind::wad && !isFolder(name);
}

InputBatch::InputBatch(std::string_view program, std::ostream& err, bool progress, std::string textFile,
                       uint64_t entryBound, uint64_t archiveBound)
    : program_(program), textFile_(std::move(textFile)), err_(err), progressWanted_(progress) {
  limits_.entryBound = entryBound;
  limits_.archiveBound = archiveBound;
}

std::vector<InputBatch::Item> InputBatch::itemsOf(const std::vector<InputName>& inputs) const {
  std::vector<Item> items;
  for (const InputName& input : inputs) {
    const Item::Kind kind = input.listing ? Item::Kind::listing : Item::Kind::file;
    if (input.name == kStandardInputName) {
      SpooledInput spooled = spoolStandardInput(limits_.entryBound);
      if (spooled.source) {
        items.push_back({kind, input.name, {}, std::move(spooled.source)});
      } else {
        items.push_back({Item::Kind::problem, input.name, spooled.problem, {}});
      }
      continue;
    }
    if (input.listing || !isFolder(input.name)) {
      items.push_back({kind, input.name, {}, {}});
      continue;
    }
    items.push_back({Item::Kind::folderStart, input.name, {}, {}});
    for (FoundFile& found : filesBelow(input.name)) {
      items.push_back({found.problem.empty() ? Item::Kind::file : Item::Kind::problem, std::move(found.path),
                       std::move(found.problem), {}});
    }
    items.push_back({Item::Kind::folderEnd, input.name, {}, {}});
  }
  return items;
}

uint64_t InputBatch::countWads(const std::vector<Item>& items) const {
  uint64_t total = 0;
  for (const Item& input : items) {
    if (input.kind != Item::Kind::file && input.kind != Item::Kind::listing) continue;
    if (input.kind == Item::Kind::file) {
      // An archive's directory is read once more for its count of WADs.
      OpenedFile file = openFile(input.name, input.source);
      if (!file.zip) {
        ++total;
        continue;
      }
      archive::OpenedArchive opened = archive::ZipArchive::open(std::move(file.source), limits_);
      total += opened.archive ? opened.archive->wadEntries().size() : 1;
      continue;
    }
    // A listing is scanned once more for its count: cheap beside the census.
    console::DirectoryListingSource listing;
    if (!openListing(input, listing)) continue;
    while (listing.next()) ++total;
    listing.close();
  }
  return total;
}

bool InputBatch::run(const std::vector<InputName>& inputs, const Examination& examination,
                     parallel::OrderedWork* work) {
  work_ = work;
  complained_ = false;
  const std::vector<Item> items = itemsOf(inputs);
  if (progressWanted_) {
    uint64_t total = countWads(items);
    if (total > 1) progress_ = std::make_unique<ProgressLine>(err_, total);
  }
  examined_ = 0;
  bool all = true;
  for (const Item& item : items) {
    bool done = false;
    switch (item.kind) {
      case Item::Kind::file:
        done = examineFile(item.name, item.source, examination);
        break;
      case Item::Kind::listing:
        done = examineListing(item, examination);
        break;
      case Item::Kind::problem:
        inOrder([this, &item] { complain(item.name, item.problem); });
        break;
      case Item::Kind::folderStart:
        if (examination.folderStart) inOrder([&examination, &item] { examination.folderStart(item.name); });
        done = true;
        break;
      case Item::Kind::folderEnd:
        if (examination.folderEnd) inOrder([&examination] { examination.folderEnd(); });
        done = true;
        break;
    }
    all = all && done;
  }
  if (work_) {
    sendGroup();
    work_->finish();
  }
  work_ = nullptr;
  if (progress_) progress_->clear();
  progress_.reset();
  return all && !complained_;
}

bool InputBatch::examineFile(const std::string& name, std::shared_ptr<platform::ByteSource> given,
                             const Examination& examination) {
  // Standard input is told by its content alone.
  const InputKind kind = given ? InputKind::unknown : inputKindOf(name);
  OpenedFile file = openFile(name, std::move(given));
  if (file.zip) return examineArchive(name, std::move(file.source), examination);
  const bool someBytes = file.source && file.source->length() > 0;
  if (kind == InputKind::archive && someBytes) {
    inOrder([this, name] {
      startWad(archive::archiveDisplayName(name));
      complain(name, "DAMAGED ARCHIVE -- NOT A ZIP ARCHIVE");
    });
    return false;
  }
  // A file named otherwise is a WAD only by its mark; an empty or missing one
  // gets the walk's reason, as a WAD does.
  if (kind == InputKind::unknown && someBytes && !hasWadMark(*file.source)) {
    inOrder([this, name] {
      startWad(text::wadBaseName(name));
      complain(name, "not a WAD or a PK3/ZIP archive");
    });
    return false;
  }
  // Shown under its upper-cased base name, as a typed WAD is. A file that is
  // missing or unreadable is opened once more by the walk, for its reason.
  wad::WadChoice choice{name, text::wadBaseName(name), {}, false};
  choice.source = std::move(file.source);
  return examineChoice(choice, examination);
}

bool InputBatch::examineArchive(const std::string& name, std::unique_ptr<platform::ByteSource> file,
                                const Examination& examination) {
  archive::OpenedArchive opened = archive::ZipArchive::open(std::move(file), limits_);
  if (!opened.archive) {
    // Counted as one input, as the status line's total counts it.
    inOrder([this, name, damage = opened.damage] {
      startWad(archive::archiveDisplayName(name));
      complain(name, damage);
    });
    return false;
  }
  archive::ZipArchive& archive = *opened.archive;
  // With workers, an entry is claimed here, in order, and unpacked on a worker.
  std::shared_ptr<ArchiveReaders> readers;
  if (work_) readers = std::make_shared<ArchiveReaders>(std::move(opened.archive), work_->workers());
  const std::string archiveName = archive::archiveDisplayName(name);
  // A PK3's MAPINFO is a text beside its WADs; it stands for theirs.
  const bool archiveMapInfo = !archive.mapInfoEntries().empty();
  bool all = true;
  if (examination.archiveStart) {
    current_ = archiveName;
    examination.archiveStart(archive, name);
  }
  // WADs and MAPINFO texts in the archive's order, one entry unpacked at a time.
  for (const archive::ZipEntry& entry : archive.entries()) {
    const bool wad = archive::isWadEntry(entry.name);
    const bool text = !wad && examination.mapInfoText && archive::isMapInfoEntry(entry.name);
    if (!wad && !text) continue;
    const std::string path = name + ":" + entry.name;
    const std::string displayName = wad ? archive::entryDisplayName(archiveName, entry) : archiveName;
    if (readers) {
      if (std::optional<std::string> refused = archive.claim(entry)) {
        inOrder([this, wad, displayName, path, damage = *refused] {
          if (wad) startWad(displayName);
          complain(path, damage);
        });
        continue;
      }
      sendGroup();
      work_->add([this, &examination, readers, entry, wad, path, displayName, archiveMapInfo](
                     size_t lane, parallel::EventLog& log) {
        examineEntryOnLane(lane, examination, readers->unpack(entry), wad, path, displayName, archiveMapInfo, log);
      });
      continue;
    }
    // One worker: the status line names the WAD before its entry is unpacked here.
    if (wad) startWad(displayName);
    archive::UnpackedEntry unpacked = archive.unpack(entry);
    if (!unpacked.source) {
      complain(path, unpacked.damage);
      all = false;
      continue;
    }
    if (text) {
      current_ = displayName;
      examination.mapInfoText(displayName, std::move(unpacked.source));
      continue;
    }
    // An empty entry is no WAD, where an empty file counts as a missing one.
    if (unpacked.source->length() == 0) {
      complain(path, "DAMAGED FILE -- TOO SHORT FOR A WAD HEADER");
      all = false;
      continue;
    }
    wad::WadChoice choice{path, displayName, {}, false};
    choice.source = std::move(unpacked.source);
    choice.archiveMapInfo = archiveMapInfo;
    console::WadOutcome outcome = examination.wad(choice);
    if (outcome.result != console::ExamResult::walked) {
      complain(path, console::faultText(outcome));
      all = false;
    }
  }
  if (examination.archiveEnd) examination.archiveEnd();
  return all;
}

bool InputBatch::openListing(const Item& item, console::DirectoryListingSource& listing) const {
  if (!item.source) return listing.openNamed(item.name, textFile_);
  // Standard input's listing names WADs relative to the current folder.
  if (item.source->length() == 0) return false;
  listing.start(sharedView(item.source), ".");
  return true;
}

bool InputBatch::examineListing(const Item& item, const Examination& examination) {
  console::DirectoryListingSource listing;
  if (!openListing(item, listing)) {
    inOrder([this, name = item.name] { complain(name, "MISSING, EMPTY OR UNREADABLE LISTING"); });
    return false;
  }
  bool all = true;
  while (std::optional<wad::WadChoice> choice = listing.next()) {
    bool done = examineChoice(*choice, examination);
    all = all && done;
  }
  listing.close();
  return all;
}

bool InputBatch::examineChoice(const wad::WadChoice& choice, const Examination& examination, bool grouped) {
  if (work_) {
    if (!grouped || groupExamination_ != &examination) sendGroup();
    group_.push_back(choice);
    groupExamination_ = &examination;
    if (!grouped || group_.size() >= groupSize()) sendGroup();
    return true;
  }
  startWad(choice.displayName);
  console::WadOutcome outcome = examination.wad(choice);
  if (outcome.result == console::ExamResult::walked) return true;
  complain(choice.path, console::faultText(outcome));
  return false;
}

size_t InputBatch::groupSize() const {
  const uint64_t perWad = wadNanoseconds_.load(std::memory_order_relaxed);
  if (perWad == 0) return 1;
  return static_cast<size_t>(std::clamp<uint64_t>(kJobNanoseconds / perWad, 1, kMostWadsInAJob));
}

void InputBatch::examineOnLane(size_t lane, const Examination& examination, const wad::WadChoice& choice,
                               parallel::EventLog& log) {
  // Without a status line, the name only waits for the warnings that name it.
  auto start = [this, name = choice.displayName] { startWad(name); };
  if (progress_) {
    log.add(std::move(start));
  } else {
    log.addQuiet(std::move(start));
  }
  // Each outcome is known when it is committed, which marks a fault then.
  console::WadOutcome outcome = examination.wadOnLane(lane, choice, log);
  if (outcome.result == console::ExamResult::walked) return;
  log.add([this, path = choice.path, reason = console::faultText(outcome)] { complain(path, reason); });
}

void InputBatch::examineEntryOnLane(size_t lane, const Examination& examination, archive::UnpackedEntry unpacked,
                                    bool wad, const std::string& path, const std::string& displayName,
                                    bool archiveMapInfo, parallel::EventLog& log) {
  if (!unpacked.source) {
    log.add([this, wad, displayName, path, damage = unpacked.damage] {
      if (wad) startWad(displayName);
      complain(path, damage);
    });
    return;
  }
  if (!wad) {
    log.add([this, displayName] { current_ = displayName; });
    examination.mapInfoTextOnLane(lane, displayName, std::move(unpacked.source), log);
    return;
  }
  // An empty entry is no WAD, where an empty file counts as a missing one.
  if (unpacked.source->length() == 0) {
    log.add([this, displayName, path] {
      startWad(displayName);
      complain(path, "DAMAGED FILE -- TOO SHORT FOR A WAD HEADER");
    });
    return;
  }
  wad::WadChoice choice{path, displayName, {}, false};
  choice.source = std::move(unpacked.source);
  choice.archiveMapInfo = archiveMapInfo;
  examineOnLane(lane, examination, choice, log);
}

void InputBatch::sendGroup() {
  if (group_.empty()) return;
  work_->add([this, &examination = *groupExamination_, wads = std::move(group_)](size_t lane,
                                                                                 parallel::EventLog& log) {
    const auto started = std::chrono::steady_clock::now();
    for (const wad::WadChoice& choice : wads) examineOnLane(lane, examination, choice, log);
    const auto taken = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started);
    const uint64_t sample = std::max<uint64_t>(1, static_cast<uint64_t>(taken.count()) / wads.size());
    const uint64_t before = wadNanoseconds_.load(std::memory_order_relaxed);
    wadNanoseconds_.store(before == 0 ? sample : (3 * before + sample) / 4, std::memory_order_relaxed);
  });
  group_.clear();
}

void InputBatch::startWad(const std::string& displayName) {
  current_ = displayName;
  if (progress_) progress_->show(++examined_, displayName);
}

void InputBatch::warn(std::string_view line) {
  if (progress_) progress_->clear();
  err_ << program_ << ": " << text::screenSafe(text::cutName(current_)) << ": " << line << "\n" << std::flush;
}

void InputBatch::inOrder(parallel::EventLog::Event event) {
  if (work_) {
    sendGroup();
    work_->addInOrder(std::move(event));
  } else {
    event();
  }
}

void InputBatch::complain(std::string_view name, std::string_view reason) {
  complained_ = true;
  say(name, reason);
}

void InputBatch::say(std::string_view name, std::string_view line) {
  if (progress_) progress_->clear();
  err_ << program_ << ": " << text::screenSafe(text::cutName(name)) << ": " << line << "\n" << std::flush;
}

}  // namespace cli
