#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the program did not exit normally (killed after a minute)
};

// Runs `program` in `folder` with `input` on its standard input and the
// given arguments; a `fileSizeLimit` above 0 caps the size of files it writes.
RunResult runProgram(const std::string& program, const std::string& folder, const std::string& input,
                     const std::vector<std::string>& args = {}, uint64_t fileSizeLimit = 0);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Answer lines joined with "\n", each ended.
std::string lines(const std::vector<std::string>& answers);

}  // namespace testing_support
