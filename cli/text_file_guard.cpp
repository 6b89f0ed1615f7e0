#include "cli/text_file_guard.h"

#include "wadtools/errors.h"
#include "wadtools/text_file_checks.h"

namespace cli {

std::optional<std::string> textFileProblem(const std::string& path) {
  wadtools::TextFileRefusal refusal = wadtools::textFileRefusal(path);
  if (refusal == wadtools::TextFileRefusal::none) return std::nullopt;
  return wadtools::fileError("open", path, wadtools::refusalReason(refusal)).what();
}

}  // namespace cli
