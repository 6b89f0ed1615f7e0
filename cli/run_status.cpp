#include "cli/run_status.h"

namespace cli {

int runStatus(std::string_view name, std::ostream& out, std::ostream& err, bool allExamined) {
  out.flush();
  if (!out) {
    err << name << ": cannot write standard output\n";
    return 1;
  }
  return allExamined ? 0 : 1;
}

int failedRunStatus(std::string_view name, std::ostream& out, std::ostream& err, const std::exception& error) {
  out.flush();
  err << name << ": " << error.what() << "\n";
  return 1;
}

}  // namespace cli
