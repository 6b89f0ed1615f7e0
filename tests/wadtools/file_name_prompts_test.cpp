// A line editor completes file names at the prompts that ask for a file and
// nowhere else: those prompts read through Console::readFileNameLine.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/scripted_console.h"
#include "wadtools/dialogue.h"
#include "wadtools/errors.h"
#include "wadtools/pass_flow.h"

namespace {

using testing_support::ScriptedConsole;

// Marks each read in the transcript with the way it was read.
class ReadMarkingConsole : public ScriptedConsole {
 public:
  using ScriptedConsole::ScriptedConsole;
  std::optional<std::string> readLine() override {
    // The mark goes in before the echoed answer, so it stands right behind the prompt's "? ",
    // where promptsOf looks for it.
    transcript += "<LINE>";
    return ScriptedConsole::readLine();
  }
  std::optional<std::string> readFileNameLine() override {
    transcript += "<FILE NAME>";
    // The call names the base class because a plain readLine() would reach the override above and
    // put "<LINE>" behind this mark.
    return ScriptedConsole::readLine();
  }
};

// Each prompt of the transcript and whether it read a file name.
std::map<std::string, bool> promptsOf(const std::string& transcript) {
  std::map<std::string, bool> prompts;
  // A prompt runs from the last line break to a "? " with a mark behind it. The question mark
  // inside "ANOTHER FILE? (Y/N)" is passed over, as no "<" follows it. In "MODE? <LINE>" the match
  // is at 4 and the mark at 6.
  for (size_t mark = transcript.find("? <"); mark != std::string::npos; mark = transcript.find("? <", mark + 2)) {
    size_t start = transcript.rfind('\n', mark);
    start = start == std::string::npos ? 0 : start + 1;
    std::string prompt = transcript.substr(start, mark - start);
    bool fileName = transcript.compare(mark + 2, 11, "<FILE NAME>") == 0;
    EXPECT_TRUE(fileName || transcript.compare(mark + 2, 6, "<LINE>") == 0) << prompt;
    // A prompt asked again adds no entry, but it must have been read the same way as before.
    auto [it, added] = prompts.emplace(prompt, fileName);
    EXPECT_TRUE(added || it->second == fileName) << prompt << " read both ways";
  }
  return prompts;
}

TEST(FileNamePrompts, OnlyTheTextFileWadAndListingPromptsReadFileNames) {
  testing_support::TempDir dir;
  const std::string listing = dir.file("LIST.DIR");
  testing_support::writeFile(listing, " Directory of C:\\WADS\r\n");
  ReadMarkingConsole console({"r.txt", "y", listing, "y", "SAME", "n", dir.file("gone.wad"), "s", "", "QUIT"});
  wadtools::Dialogue dialogue(console);
  wadtools::PassProgram program;
  program.banner = "BANNER";
  program.beforeFirstWad = [](wadtools::Dialogue& d, bool) { d.ask("MODE"); };
  program.handlers = [](const std::string&) { return wadtools::LumpHandlers{}; };
  EXPECT_THROW(wadtools::runPasses(dialogue, program), wadtools::ProgramEnd);
  // QUIT is the last answer, so with none left the run went through the whole script and did not
  // end at an earlier prompt.
  EXPECT_EQ(console.answersLeft(), 0u);

  wadtools::PassNames names;
  ReadMarkingConsole viewer({"a.wad"});
  wadtools::Dialogue viewerDialogue(viewer);
  wadtools::askViewerWadName(viewerDialogue, names);

  std::map<std::string, bool> prompts = promptsOf(console.transcript);
  // merge keeps the entry already there when both maps have a key. The two WAD prompts differ by
  // their leading "WAD ", so both stay.
  prompts.merge(promptsOf(viewer.transcript));
  EXPECT_EQ(prompts, (std::map<std::string, bool>{
                         {"FILE NAME OF TEXT FILE TO BE GENERATED (.TXT): ", true},
                         {"DO YOU WISH TO USE A DIRECTORY FILE (Y/N)", false},
                         {"NAME OF DIR /W > *.* FILE", true},
                         {"DO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)", false},
                         {"File to be examined (.WAD): ", true},
                         {"MODE", false},
                         {"PRESS <enter> TO REDO FROM THE BEGINNING", false},
                         {"WAD File to be examined (.WAD): ", true},
                     }));
}

}  // namespace
