/*
 * Runs the passes of a program: asks for a text file, examines either the WADs of a directory
 * listing or a single named one, and offers another pass. The reader, context and names outlive a
 * pass, so the context is reset at the top of each. The loop ends only by an exception, which is
 * ProgramEnd when the user is done.
 */
#include "wadtools/pass_flow.h"

#include "wadtools/directory_listing.h"
#include "wadtools/dos_path.h"
#include "wadtools/errors.h"
#include "wadtools/name_cut.h"
#include "wadtools/shared_prompts.h"
#include "wadtools/wad_examination.h"
#include "wadtools/wad_reader.h"

namespace wadtools {

void runPasses(Dialogue& dialogue, const PassProgram& program) {
  PassNames names;
  WadReader reader;
  WadContext context;
  for (;;) {
    if (program.releaseTextFile) program.releaseTextFile();
    forgetFolders();
    context.resetPerWad();
    dialogue.clearScreen();
    std::string textFile = askTextFileName(dialogue, names, program.banner);
    dialogue.say("");
    if (askYesNo(dialogue, "DO YOU WISH TO USE A DIRECTORY FILE (Y/N)", true)) {
      DirectoryListingSource listing;
      listing.open(dialogue, textFile);
      bool first = true;
      // Made once for the whole listing, so its WADs share one set of handlers.
      LumpHandlers handlers = program.handlers(textFile);
      while (std::optional<WadChoice> choice = listing.next()) {
        names.currentWad = choice->path;
        dialogue.say(cutName(choice->path));
        if (first && program.beforeFirstWad) program.beforeFirstWad(dialogue, false);
        first = false;
        if (examineWad(dialogue, reader, context, *choice, handlers) == ExamResult::walked) {
          names.previousWad = names.currentWad;
          names.currentWad.clear();
        }
      }
      listing.close();
    } else {
      WadChoice choice = askWadName(dialogue, names);
      if (program.beforeFirstWad) program.beforeFirstWad(dialogue, true);
      // A missing WAD restarts the pass at the text-file question, without the another-file
      // question.
      if (examineWad(dialogue, reader, context, choice, program.handlers(textFile)) == ExamResult::missing) continue;
    }
    if (!askAnotherFile(dialogue, names, "DO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)")) throw ProgramEnd{};
  }
}

}  // namespace wadtools
