#pragma once

#include <string>
#include <string_view>

namespace writing {

// Puts `bytes` in the folder open as `folder` under `name`, whole: written
// to a new temporary file beside it (made exclusively, never through a
// link), then renamed over the name. A failure removes the temporary file
// and returns its errno; 0 when done. A link named `name` is replaced, never
// followed.
int replaceWholeFile(int folder, const std::string& name, std::string_view bytes);

}  // namespace writing
