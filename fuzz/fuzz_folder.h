#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzing {

// A fresh folder under $TMPDIR (./dev fuzz points it at a tmpfs if any),
// removed at a normal exit. Targets that map relative names make it the
// current folder, so their corpus and artifact paths must be absolute.
class FuzzFolder {
 public:
  enum class Enter { no, yes };

  explicit FuzzFolder(Enter enter = Enter::no) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wadtools-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = std::filesystem::canonical(pattern).string();
    if (enter == Enter::yes) std::filesystem::current_path(root_);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // The absolute path of the folder, without a trailing "/".
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace fuzzing
