/*
 * Turns the end of a run into exit status 0 or 1, and builds the callbacks that report on
 * pictures.
 */
#include "cli/run_status.h"

namespace cli {

int runStatus(std::string_view name, std::ostream& out, std::ostream& err, bool allExamined) {
  // Buffered output may fail only once written, so the flush precedes the test.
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

PictureReports pictureReports(std::string_view name, std::ostream& err, bool progress, bool& lost) {
  const std::string prefix = std::string(name) + ": ";
  // The prefix is copied, but err and lost are references and must outlive the callbacks.
  return {[prefix, &err, &lost](const std::string& line) {
            err << prefix << line << "\n" << std::flush;
            lost = true;
          },
          [prefix, &err, progress](const std::string& folder) {
            if (progress) err << prefix << folder << ": IN USE BY ANOTHER RUN -- WAITING\n" << std::flush;
            return progress;
          }};
}

}  // namespace cli
