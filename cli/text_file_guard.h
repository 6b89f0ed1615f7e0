#pragma once

#include <optional>
#include <string>

namespace cli {

// The text file of -o judged before anything is examined, as the dialogue's
// question judges it (never a WAD, a folder or a device that is no file):
// the message of a refusal ("cannot open NAME: REASON"), or nothing.
std::optional<std::string> textFileProblem(const std::string& path);

}  // namespace cli
