#pragma once

#include <functional>
#include <optional>
#include <string>

#include "wadtools/dialogue.h"
#include "wadtools/wad_choice.h"
#include "wadtools/wad_reader.h"

namespace wadtools {

enum class ExamResult {
  walked,   // the whole directory was walked
  missing,  // missing, empty or damaged: the missing-file path was taken
};

// Opens the WAD of `choice` (looking for a listed WAD's bare name in its
// listing's folder too), shows the contains line, runs `afterContainsLine`,
// checks the header and walks the directory with `handlers`. A missing, empty
// or damaged WAD takes the missing-file path: for a typed name the tone and
// "PRESS <enter> TO REDO FROM THE BEGINNING", for a listed one the tone and
// "**LOADING NEXT FILE**". The WAD is closed and the per-WAD state reset.
ExamResult examineWad(Dialogue& dialogue, WadReader& reader, WadContext& context,
                      const WadChoice& choice, const LumpHandlers& handlers,
                      const std::function<void()>& afterContainsLine = {});

// The line shown before a handler's output when its lump runs past the end of the file.
std::optional<std::string> truncationWarning(const WadReader& reader, const DirectoryEntry& entry);
void warnIfTruncated(Dialogue& dialogue, const WadReader& reader, const DirectoryEntry& entry);

// The entry's name on a line of its own, unless its first byte is NUL.
void showEntryName(Dialogue& dialogue, const DirectoryEntry& entry);

}  // namespace wadtools
