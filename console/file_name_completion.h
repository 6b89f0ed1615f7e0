#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

// What Tab does to the text before the cursor at a file-name prompt.
struct FileNameCompletion {
  // The text from `from` up to the cursor becomes `text`; unchanged when
  // nothing more can be completed.
  size_t from = 0;
  std::string text;
  // The names that fit, to show when there are several and none can be
  // completed further.
  std::vector<std::string> choices;
};

// Completes the name being typed from the names in its folder: a name typed
// in another case completes too when nothing matches in its own, a folder
// gets its separator, and a name holding a comma gets an opening quote.
FileNameCompletion completeFileName(std::string_view beforeCursor);

}  // namespace console
