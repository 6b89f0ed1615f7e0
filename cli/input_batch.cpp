#include "cli/input_batch.h"

#include "cli/input_kind.h"
#include "wadtools/console.h"
#include "wadtools/directory_listing.h"
#include "wadtools/name_checks.h"
#include "wadtools/name_cut.h"

namespace cli {

InputBatch::InputBatch(std::string_view program, std::ostream& err, bool progress, std::string textFile)
    : program_(program), textFile_(std::move(textFile)), err_(err), progressWanted_(progress) {}

uint64_t InputBatch::countWads(const std::vector<InputName>& inputs) const {
  uint64_t total = 0;
  for (const InputName& input : inputs) {
    if (!input.listing) {
      ++total;
      continue;
    }
    // A listing is scanned once more for its count: cheap beside the census.
    wadtools::DirectoryListingSource listing;
    if (!listing.openNamed(input.name, textFile_)) continue;
    while (listing.next()) ++total;
    listing.close();
  }
  return total;
}

bool InputBatch::run(const std::vector<InputName>& inputs, const ExamineWad& examineWad) {
  if (progressWanted_) {
    uint64_t total = countWads(inputs);
    if (total > 1) progress_ = std::make_unique<ProgressLine>(err_, total);
  }
  examined_ = 0;
  bool all = true;
  for (const InputName& input : inputs) {
    bool done = input.listing ? examineListing(input.name, examineWad) : examineFile(input.name, examineWad);
    all = all && done;
  }
  if (progress_) progress_->clear();
  progress_.reset();
  return all;
}

bool InputBatch::examineFile(const std::string& name, const ExamineWad& examineWad) {
  switch (inputKindOf(name)) {
    case InputKind::wad:
      // Shown under its upper-cased base name, as a typed WAD is.
      return examineChoice(wadtools::WadChoice{name, wadtools::wadBaseName(name), {}, false}, examineWad);
    case InputKind::unknown:
      break;
  }
  complain(name, "A WAD (.WAD) FILE");
  return false;
}

bool InputBatch::examineListing(const std::string& name, const ExamineWad& examineWad) {
  wadtools::DirectoryListingSource listing;
  if (!listing.openNamed(name, textFile_)) {
    complain(name, "MISSING, EMPTY OR UNREADABLE LISTING");
    return false;
  }
  bool all = true;
  while (std::optional<wadtools::WadChoice> choice = listing.next()) {
    bool done = examineChoice(*choice, examineWad);
    all = all && done;
  }
  listing.close();
  return all;
}

bool InputBatch::examineChoice(const wadtools::WadChoice& choice, const ExamineWad& examineWad) {
  if (progress_) progress_->show(++examined_, choice.displayName);
  wadtools::WadOutcome outcome = examineWad(choice);
  if (outcome.result == wadtools::ExamResult::walked) return true;
  complain(choice.path, wadtools::faultText(outcome));
  return false;
}

void InputBatch::complain(std::string_view name, std::string_view reason) {
  if (progress_) progress_->clear();
  err_ << program_ << ": " << wadtools::screenSafe(wadtools::cutName(name)) << ": " << reason << "\n" << std::flush;
}

}  // namespace cli
