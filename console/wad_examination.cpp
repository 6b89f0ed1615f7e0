/*
 * Opens a chosen WAD, announces its length, checks its header and lets the reader walk its
 * directory, then turns a failure into lines and a tone. walkWad only reports how it ended;
 * examineWad adds the dialogue's response through takeMissingPath. The caller's reader and context
 * are reused from one WAD to the next, so the reader is closed before each return.
 */
#include "console/wad_examination.h"

#include "platform/byte_source.h"
#include "console/dialogue.h"
#include "text/name_cut.h"
#include "text/number_text.h"
#include "wad/wad_choice.h"
#include "wad/wad_reader.h"

namespace console {

namespace {

// A listed WAD that is missing sounds higher than a typed one, which is
// refused like any answer.
constexpr Tone kMissingListedWadTone{200, 10};
constexpr Tone kMissingTypedWadTone = kRefusalTone;

}  // namespace

WadOutcome walkWad(Dialogue& dialogue, wad::WadReader& reader, wad::WadContext& context, const wad::WadChoice& choice,
                   const wad::LumpHandlers& handlers, const std::function<void()>& afterContainsLine) {
  context.displayName = choice.displayName;
  // A listed name cut by the scanner is no file's name.
  std::shared_ptr<platform::ByteSource> source = choice.source;
  std::string cannotRead;
  // A choice that brings its own source is used as it is. A cut name without one opens nothing and
  // ends below as a missing file.
  if (!source && !choice.nameCut) {
    platform::InputOpening opening = platform::openInputFile(choice.path);
    if (!opening.source && choice.listed) {
      // A listing's DOS folder rarely exists here: try the bare name beside
      // the listing, and say why the first could not be read if neither is.
      platform::InputOpening beside = platform::openInputFile(choice.listingFolder + "/" + choice.displayName);
      // If the first path was denied and the bare name is simply absent, the denial is kept as the
      // reason. If the first gave no reason, the second result replaces it, with any reason of its
      // own.
      if (beside.source || opening.cannotRead.empty()) opening = std::move(beside);
    }
    source = std::move(opening.source);
    cannotRead = std::move(opening.cannotRead);
  }
  // Taken before the source is moved into the reader, since the pointer is null afterwards.
  uint64_t length = source ? source->length() : 0;
  reader.openSource(std::move(source));
  context.length = length;
  // An empty file counts as missing. One found at the first path also ends here, because the
  // listing's folder is tried only when nothing could be opened.
  if (length == 0) {
    reader.close();
    if (!cannotRead.empty()) return {ExamResult::missing, WadFault::unreadable, cannotRead};
    return {ExamResult::missing, WadFault::missing, choice.listed ? "MISSING FILE" : "MISSPELLED OR MISSING FILE"};
  }
  dialogue.say(text::cutName(context.displayName) + " contains" + text::printedNumber(static_cast<int64_t>(length)) + "bytes.");
  // Runs before the header is checked, so it also runs for a WAD that is then refused as damaged.
  if (afterContainsLine) afterContainsLine();
  context.header = reader.readHeader();
  if (std::optional<std::string> damage = reader.damage(context.header)) {
    reader.close();
    context.resetPerWad();
    return {ExamResult::missing, WadFault::damaged, *damage};
  }
  reader.walk(context, handlers);
  // Asked after the walk and before the reader is closed. A cut directory is reported as damaged
  // even though handlers may already have run for its entries.
  const bool cut = reader.directoryCut();
  reader.close();
  context.resetPerWad();
  if (cut) return {ExamResult::missing, WadFault::damaged, "DAMAGED FILE -- SHORTER THAN ITS DIRECTORY SAYS"};
  return {};
}

// A damaged file's line comes before the tone, the others' after it.
void takeMissingPath(Dialogue& dialogue, const wad::WadChoice& choice, const WadOutcome& outcome) {
  if (outcome.fault == WadFault::damaged) dialogue.say(outcome.reason);
  dialogue.beep(choice.listed ? kMissingListedWadTone : kMissingTypedWadTone);
  if (outcome.fault == WadFault::missing) dialogue.say(outcome.reason);
  if (outcome.fault == WadFault::unreadable) {
    dialogue.say("CANNOT READ " + text::cutName(choice.displayName) + " -- " + outcome.reason);
  }
  if (choice.listed) {
    dialogue.say("**LOADING NEXT FILE**");
  } else {
    // The answer is discarded; the question only holds the screen until the user is ready.
    dialogue.ask("PRESS <enter> TO REDO FROM THE BEGINNING");
  }
}

// Only an unreadable WAD's reason is a bare cause and needs the prefix: "PERMISSION DENIED"
// becomes "CANNOT READ -- PERMISSION DENIED". The others are whole lines already.
std::string faultText(const WadOutcome& outcome) {
  return outcome.fault == WadFault::unreadable ? "CANNOT READ -- " + outcome.reason : outcome.reason;
}

// The caller gets only the result, so the reason has to be shown here. A damaged WAD comes back as
// `missing` too.
ExamResult examineWad(Dialogue& dialogue, wad::WadReader& reader, wad::WadContext& context, const wad::WadChoice& choice,
                      const wad::LumpHandlers& handlers, const std::function<void()>& afterContainsLine) {
  WadOutcome outcome = walkWad(dialogue, reader, context, choice, handlers, afterContainsLine);
  if (outcome.result == ExamResult::missing) takeMissingPath(dialogue, choice, outcome);
  return outcome.result;
}

void examineMapInfoText(wad::WadReader& reader, wad::WadContext& context, const std::string& displayName,
                        std::shared_ptr<platform::ByteSource> text, const wad::LumpHandlers& handlers) {
  context.displayName = displayName;
  context.length = text ? text->length() : 0;
  reader.openSource(std::move(text));
  // An entry made up to start at 0 and span the whole text, so the handler reads it as it would a
  // lump in a WAD. A null text gives length 0, and the handler still runs.
  context.entry = wad::DirectoryEntry{0, static_cast<uint32_t>(context.length), wad::lumpName("MAPINFO")};
  if (handlers.onMapInfo) handlers.onMapInfo(reader, context);
  reader.close();
  context.resetPerWad();
}

// Nothing is returned for a lump that lies wholly within the file, so callers can test the result
// itself.
std::optional<std::string> truncationWarning(const wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  if (!reader.extentOf(entry).truncated) return std::nullopt;
  return "DAMAGED LUMP " + wad::trimmedName(entry.name) + " -- READ ONLY AS FAR AS THE FILE GOES";
}

void warnIfTruncated(Dialogue& dialogue, const wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  if (std::optional<std::string> warning = truncationWarning(reader, entry)) dialogue.warn(*warning);
}

void showEntryName(Dialogue& dialogue, const wad::DirectoryEntry& entry) {
  // The first test skips nameless entries; the second spares building the shown name when the
  // dialogue displays nothing.
  if (entry.name[0] != '\0' && !dialogue.showsNothing()) dialogue.say(wad::shownName(entry.name));
}

}  // namespace console
