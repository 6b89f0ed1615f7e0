/*
 * Asks the questions the programs have in common, repeating each until its answer is accepted.
 * Answers go into the shared PassNames before they are checked, so a refused name is still the
 * current one. askAnotherFile copies the current names to the previous ones, which SAME reads in
 * the next pass. QUIT leaves by throwing ProgramEnd where it is allowed.
 */
#include "console/shared_prompts.h"

#include "text/answer_parsing.h"
#include "platform/errors.h"
#include "text/name_checks.h"
#include "text/name_cut.h"
#include "platform/text_file_checks.h"

namespace console {

namespace {

// A WAD name without ".WAD" is refused with a longer tone.
constexpr Tone kNotAWadTone{100, 20};

}  // namespace

// The whole banner block is shown again on each round, with the answer just refused as the current
// text name.
std::string askTextFileName(Dialogue& dialogue, PassNames& names, std::string_view banner) {
  for (;;) {
    dialogue.say(banner);
    dialogue.say("");
    dialogue.say(text::cutName(names.currentText));
    dialogue.say(text::cutName(names.currentWad));
    dialogue.say("");
    names.currentText = dialogue.askFileName("FILE NAME OF TEXT FILE TO BE GENERATED (.TXT): ");
    std::optional<std::string> problem = text::fileNameProblem(names.currentText, text::FileKind::text);
    if (!problem && text::isAnswer(names.currentText, "SAME")) {
      // The earlier name replaces the word SAME itself, so the QUIT and write-refusal checks below
      // apply to that name too.
      names.currentText = names.previousText;
      // No earlier name to stand for: refused like an empty name.
      if (names.currentText.empty()) problem = fileNameProblem("", text::FileKind::text);
    }
    if (problem) {
      dialogue.say(*problem);
      dialogue.beep(kRefusalTone);
      continue;
    }
    if (text::isAnswer(names.currentText, "QUIT")) throw platform::ProgramEnd{};
    // A WAD, a folder or an input is never written to, whatever its name.
    if (platform::TextFileRefusal refusal = platform::textFileRefusal(names.currentText); refusal != platform::TextFileRefusal::none) {
      dialogue.say(platform::refusalMessage(refusal));
      dialogue.beep(kRefusalTone);
      continue;
    }
    return names.currentText;
  }
}

// SAME is replaced first, so the earlier name passes through the same checks as a typed one. The
// current name is set before the refusal, and askWadName simply asks again when nothing is
// returned.
std::optional<wad::WadChoice> takeWadAnswer(Dialogue& dialogue, PassNames& names, std::string answer) {
  if (text::isAnswer(answer, "SAME")) answer = names.previousWad;
  names.currentWad = answer;
  if (text::isAnswer(answer, "QUIT")) throw platform::ProgramEnd{};
  std::string base = text::wadBaseName(answer);
  // The size test comes first because size() - 4 would wrap around for a shorter name. For
  // DOOM.WAD the comparison starts at 4 and covers the last four letters.
  if (base.size() < 4 || base.compare(base.size() - 4, 4, ".WAD") != 0) {
    dialogue.say("A WAD (.WAD) FILE");
    dialogue.beep(kNotAWadTone);
    return std::nullopt;
  }
  return wad::WadChoice{answer, base, {}, false};
}

wad::WadChoice askWadName(Dialogue& dialogue, PassNames& names) {
  for (;;) {
    dialogue.say("");
    if (auto choice = takeWadAnswer(dialogue, names, dialogue.askFileName("File to be examined (.WAD): "))) return *choice;
  }
}

// Case does not matter, but the whole answer must match: "yes" is accepted and "YEP" gets the
// tone. A QUIT that is not allowed falls through to the same refusal.
bool askYesNo(Dialogue& dialogue, std::string_view prompt, bool quitAllowed,
              const std::function<void()>& beforeEachAsk) {
  for (;;) {
    if (beforeEachAsk) beforeEachAsk();
    std::string answer = text::upperCase(dialogue.ask(prompt));
    if (answer == "Y" || answer == "YES") return true;
    if (answer == "N" || answer == "NO") return false;
    if (answer == "QUIT" && quitAllowed) throw platform::ProgramEnd{};
    dialogue.beep(kRefusalTone);
  }
}

bool askAnotherFile(Dialogue& dialogue, PassNames& names, std::string_view prompt) {
  // Done once, before the first ask; a refused answer repeats only the clearing and the empty
  // lines.
  names.rememberForNextPass();
  return askYesNo(dialogue, prompt, false, [&dialogue] {
    dialogue.clearScreen();
    for (int i = 0; i < 3; ++i) dialogue.say("");
  });
}

}  // namespace console
