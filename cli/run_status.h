#pragma once

#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

// The exit status of a run over its inputs: 0 when every input was examined
// and standard output took every byte, 1 otherwise (named on `err`).
int runStatus(std::string_view name, std::ostream& out, std::ostream& err, bool allExamined);

// The exit status of a run that a file it writes has ended: what was
// written stays, and the failure is named on `err`.
int failedRunStatus(std::string_view name, std::ostream& out, std::ostream& err, const std::exception& error);

// What a run writing pictures says of them on `err`: a picture that could
// not be made (and `lost` set), and, at a terminal only, a folder it waits
// for while another run uses it (elsewhere such a folder is refused).
struct PictureReports {
  std::function<void(const std::string& line)> warn;
  std::function<bool(const std::string& folder)> busy;
};
PictureReports pictureReports(std::string_view name, std::ostream& err, bool progress, bool& lost);

}  // namespace cli
