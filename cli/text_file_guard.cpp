/*
 * Gathers the identities of the files a run reads and gives them as rules to the report file,
 * which then checks the output path against them.
 */
#include "cli/text_file_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <exception>

#include "platform/dos_path.h"

namespace cli {

std::vector<writing::FileId> inputFilesOf(const CommandLine& command) {
  std::vector<writing::FileId> files;
  for (const InputName& input : command.inputs) {
    std::optional<std::string> found = platform::findExistingPath(input.name);
    if (!found) continue;
    if (std::optional<writing::FileId> id = writing::fileIdOf(*found)) files.push_back(*id);
  }
  // Added even when no input names standard input; a pipe or a terminal is not a regular file and
  // adds nothing.
  struct stat in {};
  if (::fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode)) files.push_back(writing::fileIdOf(in));
  return files;
}

std::optional<std::string> textFileProblem(platform::ReportFile& file, const CommandLine& command,
                                           std::vector<writing::FileId> folders) {
  writing::OutputRules rules;
  rules.inputs = inputFilesOf(command);
  rules.folders = std::move(folders);
  // The rules must be in place before the check that applies them.
  file.setRules(std::move(rules));
  try {
    file.check(command.report);
  } catch (const std::exception& error) {
    return error.what();
  }
  return std::nullopt;
}

}  // namespace cli
