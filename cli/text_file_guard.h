#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/report_file.h"
#include "writing/output_target.h"

namespace cli {

// The files a run reads, as named on its command line (FILEs, listings,
// standard input when it is a file): what none of its outputs may be.
std::vector<writing::FileId> inputFilesOf(const CommandLine& command);

// The text file of -o judged before anything is examined, by what is opened
// (never a WAD, an archive, a folder, an input of the run or a file of one of
// `folders`): the message of a refusal ("cannot open NAME: REASON"), or
// nothing. An existing file stays open in `file` and is written through it.
std::optional<std::string> textFileProblem(platform::ReportFile& file, const CommandLine& command,
                                           std::vector<writing::FileId> folders = {});

}  // namespace cli
