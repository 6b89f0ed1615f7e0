/*
 * Asks for the text file, the WAD and yes or no, repeating each question until the answer is
 * accepted. The names live in PassNames: the current ones are overwritten by each answer, and the
 * previous ones stand in when the user types SAME. QUIT leaves through a ProgramEnd exception, so
 * callers get no return value for it.
 */
#include "wadtools/shared_prompts.h"

#include "wadtools/answer_parsing.h"
#include "wadtools/errors.h"
#include "wadtools/name_checks.h"
#include "wadtools/name_cut.h"
#include "wadtools/text_file_checks.h"

namespace wadtools {

namespace {

// A WAD name without ".WAD" is refused with a longer tone.
constexpr Tone kNotAWadTone{100, 20};

}  // namespace

std::string askTextFileName(Dialogue& dialogue, PassNames& names, std::string_view banner) {
  for (;;) {
    dialogue.say(banner);
    dialogue.say("");
    dialogue.say(cutName(names.currentText));
    dialogue.say(cutName(names.currentWad));
    dialogue.say("");
    names.currentText = dialogue.askFileName("FILE NAME OF TEXT FILE TO BE GENERATED (.TXT): ");
    std::optional<std::string> problem = fileNameProblem(names.currentText, FileKind::text);
    // SAME is swapped for the earlier name only after the typed text passed the name check. The
    // earlier name still goes through the refusal check below.
    if (!problem && isAnswer(names.currentText, "SAME")) {
      names.currentText = names.previousText;
      // No earlier name to stand for: refused like an empty name.
      if (names.currentText.empty()) problem = fileNameProblem("", FileKind::text);
    }
    if (problem) {
      dialogue.say(*problem);
      dialogue.beep(kRefusalTone);
      continue;
    }
    if (isAnswer(names.currentText, "QUIT")) throw ProgramEnd{};
    // A WAD, a folder or an input is never written to, whatever its name.
    if (TextFileRefusal refusal = textFileRefusal(names.currentText); refusal != TextFileRefusal::none) {
      dialogue.say(refusalMessage(refusal));
      dialogue.beep(kRefusalTone);
      continue;
    }
    return names.currentText;
  }
}

std::optional<WadChoice> takeWadAnswer(Dialogue& dialogue, PassNames& names, std::string answer) {
  if (isAnswer(answer, "SAME")) answer = names.previousWad;
  // Stored before the checks, so a refused answer is kept as well and askTextFileName() would show
  // it.
  names.currentWad = answer;
  if (isAnswer(answer, "QUIT")) throw ProgramEnd{};
  std::string base = wadBaseName(answer);
  // The size test comes first because base.size() - 4 would wrap around for a shorter name. For
  // "DOOM.WAD" the comparison starts at position 4.
  if (base.size() < 4 || base.compare(base.size() - 4, 4, ".WAD") != 0) {
    dialogue.say("A WAD (.WAD) FILE");
    dialogue.beep(kNotAWadTone);
    return std::nullopt;
  }
  return WadChoice{answer, base, {}, false};
}

WadChoice askWadName(Dialogue& dialogue, PassNames& names) {
  for (;;) {
    dialogue.say("");
    if (auto choice = takeWadAnswer(dialogue, names, dialogue.askFileName("File to be examined (.WAD): "))) return *choice;
  }
}

bool askYesNo(Dialogue& dialogue, std::string_view prompt, bool quitAllowed,
              const std::function<void()>& beforeEachAsk) {
  for (;;) {
    if (beforeEachAsk) beforeEachAsk();
    std::string answer = upperCase(dialogue.ask(prompt));
    if (answer == "Y" || answer == "YES") return true;
    if (answer == "N" || answer == "NO") return false;
    // When quitting is not allowed, QUIT counts as a wrong answer: it gets the tone and the
    // question comes again.
    if (answer == "QUIT" && quitAllowed) throw ProgramEnd{};
    dialogue.beep(kRefusalTone);
  }
}

bool askAnotherFile(Dialogue& dialogue, PassNames& names, std::string_view prompt) {
  // Done once, before the question, while the screen is cleared again for every repeat of it.
  names.rememberForNextPass();
  return askYesNo(dialogue, prompt, false, [&dialogue] {
    dialogue.clearScreen();
    for (int i = 0; i < 3; ++i) dialogue.say("");
  });
}

}  // namespace wadtools
