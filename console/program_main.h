#pragma once

#include <functional>
#include <string_view>

#include "console/dialogue.h"

namespace console {

// A program run on a terminal console, and its exit status: what `run`
// returns, 0 when the program ends normally ("QUIT", a final no, the end of
// input), 1 for a file that cannot be opened or written (named on standard
// error after `name`, "MAPCENSUS: cannot write …").
int programMain(std::string_view name, const std::function<int(Dialogue&)>& run);

}  // namespace console
