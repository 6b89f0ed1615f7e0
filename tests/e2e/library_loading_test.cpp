// The programs map drawing, archive and line-editing libraries only when a
// run needs them: the dynamic loader's own log of the files it opens
// (LD_DEBUG=files) shows which a run loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"

namespace {

const std::string kSamples = SAMPLES_DIR;

// Sets a variable for the programs run while it lives.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedVariable() { unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};

// What the loader logged of one run, its files joined.
std::string loaderLogOf(const TempDir& dir, const std::vector<std::string>& args, RunResult& result) {
  const std::filesystem::path logs = dir.path() / "logs";
  std::filesystem::remove_all(logs);
  std::filesystem::create_directory(logs);
  {
    ScopedVariable debug("LD_DEBUG", "files");
    ScopedVariable output("LD_DEBUG_OUTPUT", (logs / "loader").string());
    result = runProgram(MAPCENSUS_PATH, dir.path().string(), "", args);
  }
  std::string log;
  for (const auto& file : std::filesystem::directory_iterator(logs)) log += readFile(file.path().string());
  return log;
}

TEST(LibraryLoading, EachLibraryIsMappedOnlyByTheRunsThatNeedIt) {
  TempDir dir;
  std::filesystem::copy_file(kSamples + "/HEXSAMPL.WAD", dir.file("HEXSAMPL.WAD"));
  testing_support::writeZip(dir.file("MAPS.PK3"), {{"maps/MAP01.wad", readFile(dir.file("HEXSAMPL.WAD"))}});
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> loaded;
    std::vector<std::string> notLoaded;
  };
  const std::vector<std::string> all = {"libcairo.so", "libz.so", "libzip.so", "libedit.so"};
  const Case cases[] = {
      {{"--version"}, {}, all},
      {{"-q", "HEXSAMPL.WAD"}, {}, all},
      // The SVG writer is the program's own.
      {{"-q", "--pictures", "svg", "HEXSAMPL.WAD"}, {}, all},
      {{"-q", "--pictures", "png", "--picture-format", "png", "HEXSAMPL.WAD"},
       {"libcairo.so", "libz.so"},
       {"libzip.so", "libedit.so"}},
      {{"-q", "MAPS.PK3"}, {"libzip.so"}, {"libcairo.so", "libedit.so"}},
      // A comparison draws only when asked to, and PNG alone through cairo.
      {{"--compare", "HEXSAMPL.WAD", "HEXSAMPL.WAD"}, {}, all},
      {{"--compare", "HEXSAMPL.WAD", "HEXSAMPL.WAD", "--pictures", "changes"}, {}, all},
      {{"--compare", "HEXSAMPL.WAD", "HEXSAMPL.WAD", "--pictures", "changes", "--picture-format", "png"},
       {"libcairo.so", "libz.so"},
       {"libzip.so", "libedit.so"}},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.front() + " " + c.args.back();
    RunResult result;
    const std::string log = loaderLogOf(dir, c.args, result);
    ASSERT_EQ(result.status, 0) << what << "\n" << result.err;
    ASSERT_NE(log.find("libc.so.6"), std::string::npos) << what << ": the loader logged nothing";
    for (const std::string& library : c.loaded) EXPECT_NE(log.find(library), std::string::npos) << what << ": " << library;
    for (const std::string& library : c.notLoaded) EXPECT_EQ(log.find(library), std::string::npos) << what << ": " << library;
  }
}

}  // namespace
