/*
 * Examines one WAD from opening to closing and reports to the user on the way. walkWad() opens the
 * file, checks its header and walks the directory, and it returns an outcome instead of showing
 * failures itself. examineWad() passes a failed outcome to takeMissingPath(), which shows the
 * reason and sounds the tone. The two small functions at the end print lines about a single
 * directory entry.
 */
#include "wadtools/wad_examination.h"

#include "wadtools/dialogue.h"
#include "wadtools/number_text.h"
#include "wadtools/wad_choice.h"
#include "wadtools/wad_reader.h"

namespace wadtools {

WadOutcome walkWad(Dialogue& dialogue, WadReader& reader, WadContext& context, const WadChoice& choice,
                   const LumpHandlers& handlers, const std::function<void()>& afterContainsLine) {
  context.path = choice.path;
  context.displayName = choice.displayName;
  // A listed name cut by the scanner is no file's name.
  uint64_t length = choice.nameCut ? 0 : reader.open(choice.path);
  // Length 0 stands for a missing file and for an empty one, so an empty listed WAD also leads to
  // this second try.
  if (length == 0 && choice.listed && !choice.nameCut) {
    // A listing's DOS folder rarely exists here: try the bare name beside the listing.
    length = reader.open(choice.listingFolder + "/" + choice.displayName);
  }
  context.length = length;
  if (length == 0) {
    reader.close();
    return {ExamResult::missing, false, choice.listed ? "MISSING FILE" : "MISSPELLED OR MISSING FILE"};
  }
  dialogue.say(context.displayName + " contains" + printedNumber(static_cast<int64_t>(length)) + "bytes.");
  if (afterContainsLine) afterContainsLine();
  context.header = reader.readHeader();
  // This has to come before the walk, which takes the entry count and the directory offset from
  // the header without checking them. The contains line has already been shown by then.
  if (std::optional<std::string> damage = reader.damage(context.header)) {
    reader.close();
    context.resetPerWad();
    return {ExamResult::missing, true, *damage};
  }
  reader.walk(context, handlers);
  reader.close();
  context.resetPerWad();
  return {};
}

// A damaged file's reason comes before the tone, a missing file's after it.
void takeMissingPath(Dialogue& dialogue, const WadChoice& choice, const WadOutcome& outcome) {
  if (outcome.damaged) dialogue.say(outcome.reason);
  // A listed WAD gets the longer tone, 200 against 100.
  dialogue.beep(choice.listed ? 200 : 100, 10);
  if (!outcome.damaged) dialogue.say(outcome.reason);
  if (choice.listed) {
    dialogue.say("**LOADING NEXT FILE**");
  } else {
    // The answer is not used: the question only holds the screen until the user presses enter.
    dialogue.ask("PRESS <enter> TO REDO FROM THE BEGINNING");
  }
}

ExamResult examineWad(Dialogue& dialogue, WadReader& reader, WadContext& context, const WadChoice& choice,
                      const LumpHandlers& handlers, const std::function<void()>& afterContainsLine) {
  WadOutcome outcome = walkWad(dialogue, reader, context, choice, handlers, afterContainsLine);
  if (outcome.result == ExamResult::missing) takeMissingPath(dialogue, choice, outcome);
  return outcome.result;
}

void warnIfTruncated(Dialogue& dialogue, const WadReader& reader, const DirectoryEntry& entry) {
  if (reader.extentOf(entry).truncated) {
    dialogue.say("DAMAGED LUMP " + trimmedName(entry.name) + " -- READ ONLY AS FAR AS THE FILE GOES");
  }
}

void showEntryName(Dialogue& dialogue, const DirectoryEntry& entry) {
  if (entry.name[0] != '\0') dialogue.say(shownName(entry.name));
}

}  // namespace wadtools
