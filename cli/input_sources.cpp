/*
 * Turns folders and standard input into files and sources that can be examined. A folder is walked
 * depth first into one list, where a folder that fails is an entry with a problem beside the files
 * found, and the list is sorted at the end. Standard input is copied to a temporary file, which
 * then becomes a source readable by position.
 */
#include "cli/input_sources.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "cli/input_kind.h"
#include "text/answer_parsing.h"
#include "platform/temporary_file.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

std::string folderProblem(const std::error_code& error) {
  return "CANNOT READ FOLDER -- " + text::upperCase(error.message());
}

void gather(const fs::path& folder, std::vector<FoundFile>& found) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) {
    found.push_back({folder.string(), folderProblem(error)});
    return;
  }
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::directory_entry& entry = *it;
    std::error_code typeError;
    const bool link = entry.is_symlink(typeError);
    // is_directory follows links, so the link test must come first: a link to a parent folder
    // would otherwise recurse in a loop.
    if (!link && entry.is_directory(typeError)) {
      gather(entry.path(), found);
      continue;
    }
    // A link is taken for what it leads to, if that is a file.
    const std::string path = entry.path().string();
    if (entry.is_regular_file(typeError) && inputKindOf(path) != InputKind::unknown) found.push_back({path, {}});
  }
  // A failed increment ends the loop too, so only this check tells a folder cut short from one
  // read to its end; the files already found stay listed.
  if (error) found.push_back({folder.string(), folderProblem(error)});
}

// Destroying a view drops only its share of the source, which lives on while another holder
// remains.
class SharedView : public platform::ByteSource {
 public:
  explicit SharedView(std::shared_ptr<platform::ByteSource> source) : source_(std::move(source)) {}
  uint64_t length() const override { return source_->length(); }
  size_t readAt(uint64_t offset, std::span<uint8_t> out) override { return source_->readAt(offset, out); }
  void readsScattered() override { source_->readsScattered(); }
  void willRead(uint64_t offset, uint64_t length) override { source_->willRead(offset, length); }
  bool waitedForDisk() const override { return source_->waitedForDisk(); }

 private:
  std::shared_ptr<platform::ByteSource> source_;
};

}  // namespace

bool isFolder(const std::string& name) {
  std::error_code error;
  return !name.empty() && fs::is_directory(name, error);
}

std::vector<FoundFile> filesBelow(const std::string& folder) {
  std::vector<FoundFile> found;
  gather(fs::path(folder), found);
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) { return a.path < b.path; });
  return found;
}

SpooledInput spoolStandardInput(uint64_t limit) {
  SpooledInput spooled;
  std::unique_ptr<platform::TemporaryFile> file = platform::TemporaryFile::create({}, spooled.problem);
  if (!file) {
    spooled.problem = "CANNOT READ -- " + text::upperCase(spooled.problem);
    return spooled;
  }
  std::array<uint8_t, 65536> buffer{};
  for (;;) {
    ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    // A signal interrupted the read before any byte arrived, which is no failure.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      spooled.problem = "CANNOT READ -- " + text::upperCase(std::generic_category().message(errno));
      return spooled;
    }
    if (count == 0) break;
    // Tested before the append, so the file never outgrows the limit: with a limit of 100000 and
    // 65536 bytes stored, 34464 more fit and 34465 are refused.
    if (file->size() + static_cast<uint64_t>(count) > limit) {
      spooled.problem = "LARGER THAN " + std::to_string(limit) + " BYTES";
      return spooled;
    }
    if (std::optional<std::string> problem = file->append(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(count)))) {
      spooled.problem = "CANNOT READ -- " + text::upperCase(*problem);
      return spooled;
    }
  }
  spooled.source = platform::TemporaryFile::toSource(std::move(file));
  return spooled;
}

std::unique_ptr<platform::ByteSource> sharedView(std::shared_ptr<platform::ByteSource> source) {
  return std::make_unique<SharedView>(std::move(source));
}

}  // namespace cli
