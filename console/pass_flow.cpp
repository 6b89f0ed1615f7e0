/*
 * Repeats a pass of asking for a text file, examining one typed WAD or those of a listing, and
 * asking whether to go on. The names, reader and context outlive the passes, while the handlers
 * are made anew for each pass. The loop is left only by an exception.
 */
#include "console/pass_flow.h"

#include "console/directory_listing.h"
#include "platform/dos_path.h"
#include "platform/errors.h"
#include "text/name_cut.h"
#include "console/shared_prompts.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

namespace console {

void runPasses(Dialogue& dialogue, const PassProgram& program) {
  PassNames names;
  wad::WadReader reader;
  wad::WadContext context;
  for (;;) {
    if (program.releaseTextFile) program.releaseTextFile();
    platform::forgetFolders();
    context.resetPerWad();
    dialogue.clearScreen();
    std::string textFile = askTextFileName(dialogue, names, program.banner);
    dialogue.say("");
    if (askYesNo(dialogue, "DO YOU WISH TO USE A DIRECTORY FILE (Y/N)", true)) {
      DirectoryListingSource listing;
      listing.open(dialogue, textFile);
      bool first = true;
      // One set of handlers serves the whole listing, so whatever state they hold carries over
      // from WAD to WAD.
      wad::LumpHandlers handlers = program.handlers(textFile);
      while (std::optional<wad::WadChoice> choice = listing.next()) {
        names.currentWad = choice->path;
        dialogue.say(text::cutName(choice->path));
        // Runs before the first WAD is opened, even if that one proves missing; a listing without
        // WAD names never gets here.
        if (first && program.beforeFirstWad) program.beforeFirstWad(dialogue, false);
        first = false;
        const ExamResult result = examineWad(dialogue, reader, context, *choice, handlers);
        if (program.afterWad) program.afterWad();
        if (result == ExamResult::walked) {
          names.previousWad = names.currentWad;
          names.currentWad.clear();
        }
      }
      listing.close();
    } else {
      wad::WadChoice choice = askWadName(dialogue, names);
      if (program.beforeFirstWad) program.beforeFirstWad(dialogue, true);
      const ExamResult result = examineWad(dialogue, reader, context, choice, program.handlers(textFile));
      if (program.afterWad) program.afterWad();
      // takeMissingPath has already waited for the user, so the pass restarts without the
      // another-file question, and the names SAME stands for stay as they were.
      if (result == ExamResult::missing) continue;
    }
    if (!askAnotherFile(dialogue, names, "DO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)")) throw platform::ProgramEnd{};
  }
}

}  // namespace console
