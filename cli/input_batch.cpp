#include "cli/input_batch.h"

#include "cli/input_kind.h"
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

OpenedFile openFile(const std::string& name) {
  platform::InputOpening opening = platform::openInputFile(name);
  OpenedFile file;
  file.zip = opening.source && archive::looksLikeZip(*opening.source);
  file.source = std::move(opening.source);
  return file;
}

}  // namespace

InputBatch::InputBatch(std::string_view program, std::ostream& err, bool progress, std::string textFile,
                       uint64_t entryBound)
    : program_(program), textFile_(std::move(textFile)), err_(err), progressWanted_(progress) {
  limits_.entryBound = entryBound;
}

uint64_t InputBatch::countWads(const std::vector<InputName>& inputs) const {
  uint64_t total = 0;
  for (const InputName& input : inputs) {
    if (!input.listing) {
      // An archive's directory is read once more for its count of WADs.
      OpenedFile file = openFile(input.name);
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
    if (!listing.openNamed(input.name, textFile_)) continue;
    while (listing.next()) ++total;
    listing.close();
  }
  return total;
}

bool InputBatch::run(const std::vector<InputName>& inputs, const Examination& examination) {
  if (progressWanted_) {
    uint64_t total = countWads(inputs);
    if (total > 1) progress_ = std::make_unique<ProgressLine>(err_, total);
  }
  examined_ = 0;
  bool all = true;
  for (const InputName& input : inputs) {
    bool done = input.listing ? examineListing(input.name, examination) : examineFile(input.name, examination);
    all = all && done;
  }
  if (progress_) progress_->clear();
  progress_.reset();
  return all;
}

bool InputBatch::examineFile(const std::string& name, const Examination& examination) {
  const InputKind kind = inputKindOf(name);
  if (kind == InputKind::unknown) {
    complain(name, "A WAD (.WAD) FILE");
    return false;
  }
  OpenedFile file = openFile(name);
  if (file.zip) return examineArchive(name, std::move(file.source), examination);
  if (kind == InputKind::archive && file.source && file.source->length() > 0) {
    startWad(archive::archiveDisplayName(name));
    complain(name, "DAMAGED ARCHIVE -- NOT A ZIP ARCHIVE");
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
    startWad(archive::archiveDisplayName(name));
    complain(name, opened.damage);
    return false;
  }
  archive::ZipArchive& archive = *opened.archive;
  const std::string archiveName = archive::archiveDisplayName(name);
  // A PK3's MAPINFO is a text beside its WADs; it stands for theirs.
  const bool archiveMapInfo = !archive.mapInfoEntries().empty();
  bool all = true;
  // WADs and MAPINFO texts in the archive's order, one entry unpacked at a time.
  for (const archive::ZipEntry& entry : archive.entries()) {
    const bool wad = archive::isWadEntry(entry.name);
    const bool text = !wad && examination.mapInfoText && archive::isMapInfoEntry(entry.name);
    if (!wad && !text) continue;
    const std::string path = name + ":" + entry.name;
    const std::string displayName = wad ? archive::entryDisplayName(archiveName, entry) : archiveName;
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
  return all;
}

bool InputBatch::examineListing(const std::string& name, const Examination& examination) {
  console::DirectoryListingSource listing;
  if (!listing.openNamed(name, textFile_)) {
    complain(name, "MISSING, EMPTY OR UNREADABLE LISTING");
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

bool InputBatch::examineChoice(const wad::WadChoice& choice, const Examination& examination) {
  startWad(choice.displayName);
  console::WadOutcome outcome = examination.wad(choice);
  if (outcome.result == console::ExamResult::walked) return true;
  complain(choice.path, console::faultText(outcome));
  return false;
}

void InputBatch::startWad(const std::string& displayName) {
  current_ = displayName;
  if (progress_) progress_->show(++examined_, displayName);
}

void InputBatch::warn(std::string_view line) {
  if (progress_) progress_->clear();
  err_ << program_ << ": " << text::screenSafe(text::cutName(current_)) << ": " << line << "\n" << std::flush;
}

void InputBatch::complain(std::string_view name, std::string_view reason) {
  if (progress_) progress_->clear();
  err_ << program_ << ": " << text::screenSafe(text::cutName(name)) << ": " << reason << "\n" << std::flush;
}

}  // namespace cli
