#pragma once

#include <exception>
#include <ostream>
#include <string_view>

namespace cli {

// The exit status of a run over its inputs: 0 when every input was examined
// and standard output took every byte, 1 otherwise (named on `err`).
int runStatus(std::string_view name, std::ostream& out, std::ostream& err, bool allExamined);

// The exit status of a run that a file it writes has ended: what was
// written stays, and the failure is named on `err`.
int failedRunStatus(std::string_view name, std::ostream& out, std::ostream& err, const std::exception& error);

}  // namespace cli
