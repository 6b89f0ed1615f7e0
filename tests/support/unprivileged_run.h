#pragma once

// Runs of a program by a user other than root, for what only other users
// meet: root reads every file and searches every folder. A test run as root
// runs the program as nobody through run_unprivileged (its path is
// RUN_UNPRIVILEGED_PATH), after handing it the test's folder.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tests/support/program_run.h"

namespace testing_support {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Makes nobody the owner of `folder` and of everything in it (links
// themselves, never what they lead to), so it may read and write there as
// the test would.
inline void handToNobody(const std::filesystem::path& folder) {
  if (::lchown(folder.c_str(), kNobody, kNoGroup) != 0) return;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (::lchown(it->path().c_str(), kNobody, kNoGroup) != 0) return;
  }
}

// runProgram by the test's own user when it is not root, else as nobody on
// `folder` handed to it.
inline RunResult runUnprivileged(const std::string& program, const std::filesystem::path& folder,
                                 const std::string& input, const std::vector<std::string>& args) {
  if (::geteuid() != 0) return runProgram(program, folder.string(), input, args);
  handToNobody(folder);
  std::vector<std::string> wrapped{program};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return runProgram(RUN_UNPRIVILEGED_PATH, folder.string(), input, wrapped);
}

// Whether the run could not give up root's privilege or start the program
// as nobody (a container without the capability, a build folder nobody may
// search): then the test cannot be run here and is skipped.
inline bool privilegeNotDropped(const RunResult& run) {
  return run.status == 126 && run.err.starts_with("run_unprivileged: ");
}

}  // namespace testing_support
