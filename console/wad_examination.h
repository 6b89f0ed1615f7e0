#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/dialogue.h"
#include "wad/wad_choice.h"
#include "wad/wad_reader.h"

namespace console {

enum class ExamResult {
  walked,   // the whole directory was walked
  missing,  // missing, empty or damaged: the missing-file path was taken
};

// Why a WAD was not walked.
enum class WadFault {
  none,
  missing,     // no such file, or an empty one
  unreadable,  // there, but not a plain file or not readable
  damaged,     // its contains line was shown, then its header refused
};

// How a WAD's examination ended. The reason of a missing or damaged WAD is
// the dialogue's line ("MISSING FILE", "DAMAGED FILE -- …"); of an
// unreadable one the cause ("NOT A PLAIN FILE", "PERMISSION DENIED").
struct WadOutcome {
  ExamResult result = ExamResult::walked;
  WadFault fault = WadFault::none;
  std::string reason;
};

// Opens the WAD of `choice` (looking for a listed WAD's bare name in its
// listing's folder too), shows the contains line, runs `afterContainsLine`,
// checks the header and walks the directory with `handlers`. The WAD is
// closed and the per-WAD state reset. The reason of a WAD that cannot be
// walked is returned, not shown: the caller decides what follows.
WadOutcome walkWad(Dialogue& dialogue, wad::WadReader& reader, wad::WadContext& context, const wad::WadChoice& choice,
                   const wad::LumpHandlers& handlers, const std::function<void()>& afterContainsLine = {});

// The dialogue's path for a WAD that was not walked: the reason shown (an
// unreadable one as "CANNOT READ NAME -- REASON"), the tone, and "PRESS
// <enter> TO REDO FROM THE BEGINNING" or "**LOADING NEXT FILE**".
void takeMissingPath(Dialogue& dialogue, const wad::WadChoice& choice, const WadOutcome& outcome);

// The reason as one line without the WAD's name: "MISSING FILE",
// "CANNOT READ -- NOT A PLAIN FILE", "DAMAGED FILE -- …".
std::string faultText(const WadOutcome& outcome);

// walkWad, then for a WAD that cannot be walked the missing-file path of the
// dialogue. A missing, empty
// or damaged WAD takes the missing-file path: for a typed name the tone and
// "PRESS <enter> TO REDO FROM THE BEGINNING", for a listed one the tone and
// "**LOADING NEXT FILE**". The WAD is closed and the per-WAD state reset.
ExamResult examineWad(Dialogue& dialogue, wad::WadReader& reader, wad::WadContext& context,
                      const wad::WadChoice& choice, const wad::LumpHandlers& handlers,
                      const std::function<void()>& afterContainsLine = {});

// A MAPINFO text kept outside any WAD (an archive's): the program's MAPINFO
// slot runs for it as for one lump named MAPINFO holding the whole text,
// under `displayName`. The other slots do not run.
void examineMapInfoText(wad::WadReader& reader, wad::WadContext& context, const std::string& displayName,
                        std::shared_ptr<platform::ByteSource> text, const wad::LumpHandlers& handlers);

// The line shown before a handler's output when its lump runs past the end of the file.
std::optional<std::string> truncationWarning(const wad::WadReader& reader, const wad::DirectoryEntry& entry);
void warnIfTruncated(Dialogue& dialogue, const wad::WadReader& reader, const wad::DirectoryEntry& entry);

// The entry's name on a line of its own, unless its first byte is NUL.
void showEntryName(Dialogue& dialogue, const wad::DirectoryEntry& entry);

}  // namespace console
