#pragma once

#include <span>
#include <string>
#include <vector>

#include "census/examination_options.h"

namespace changes {

// One changed, added or removed map of the index: the lines the text output
// gives of it, and its pictures, one per chosen skill group (none for a map
// removed, or one whose pictures could not be written).
struct ChangedMap {
  std::string title;  // "MAP03", "maps/x.wad MAP03 SECTION 2"
  std::vector<std::string> lines;
  struct Picture {
    std::string fileName;
    int group = 1;
  };
  std::vector<Picture> pictures;
};

// index.html of a comparison: OLD and NEW, the options, each changed map's
// lines beside its pictures, and the totals line last.
std::string changeIndexHtml(const census::ExaminationOptions& options, const std::string& oldName,
                            const std::string& newName, std::span<const ChangedMap> maps, const std::string& totals);

}  // namespace changes
