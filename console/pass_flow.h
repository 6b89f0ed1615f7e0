#pragma once

#include <functional>
#include <string>

#include "console/dialogue.h"
#include "wad/lump_handlers.h"

namespace console {

// What MAPCENSUS and LUMPSIFT put into the pass loop they share: text file,
// one WAD or a DIR /W listing, examine, another file.
struct PassProgram {
  std::string banner;
  // Runs before a WAD is opened, for a typed WAD and for the first WAD of a
  // listing (`typed` tells which).
  std::function<void(Dialogue&, bool typed)> beforeFirstWad;
  // The handlers for the walk; the text-file name is the current one.
  std::function<wad::LumpHandlers(const std::string& textFile)> handlers;
  // The choice of text file ends: a new one is about to be asked for.
  std::function<void()> releaseTextFile;
  // A WAD's examination is over, whatever its outcome.
  std::function<void()> afterWad;
};

// Runs passes until the program ends (ProgramEnd is thrown).
[[noreturn]] void runPasses(Dialogue& dialogue, const PassProgram& program);

}  // namespace console
