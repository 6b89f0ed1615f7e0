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
  int status = -1;       // exit status, or -1 when the program did not exit normally
  int signal = 0;        // the signal that ended it, if one did
  bool timedOut = false;  // killed for running past its time
  // Peak resident memory in KiB, the forked test process's own at the fork included.
  long peakKib = 0;
};

// Runs `program` in `folder` with `input` on its standard input and the
// given arguments; a `fileSizeLimit` above 0 caps the size of files it writes
// (standard output and error are pipes, which it does not cap). A program
// still running after `seconds` is killed.
RunResult runProgram(const std::string& program, const std::string& folder, const std::string& input,
                     const std::vector<std::string>& args = {}, uint64_t fileSizeLimit = 0, int seconds = 60);
// The same with standard input read from the file `inputPath`, for input too
// large to hold in the test's own memory.
RunResult runProgramOnFile(const std::string& program, const std::string& folder, const std::string& inputPath,
                           const std::vector<std::string>& args = {}, uint64_t fileSizeLimit = 0, int seconds = 60);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Answer lines joined with "\n", each ended.
std::string lines(const std::vector<std::string>& answers);

}  // namespace testing_support
