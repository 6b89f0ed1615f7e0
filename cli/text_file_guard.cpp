#include "cli/text_file_guard.h"

#include "platform/errors.h"
#include "platform/text_file_checks.h"

namespace cli {

std::optional<std::string> textFileProblem(const std::string& path) {
  platform::TextFileRefusal refusal = platform::textFileRefusal(path);
  if (refusal == platform::TextFileRefusal::none) return std::nullopt;
  return platform::fileError("open", path, platform::refusalReason(refusal)).what();
}

}  // namespace cli
