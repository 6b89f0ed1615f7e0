// A line editor completes file names at the prompts that ask for a file and
// nowhere else: those prompts read through Console::readFileNameLine.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/read_marking_console.h"
#include "console/dialogue.h"
#include "platform/errors.h"
#include "wad/lump_handlers.h"
#include "console/pass_flow.h"

namespace {

using testing_support::ReadMarkingConsole;

// Runs whole passes from one script and then looks at how each prompt was read, so a prompt that
// changes its way of reading shows up here.
TEST(FileNamePrompts, OnlyTheTextFileWadAndListingPromptsReadFileNames) {
  testing_support::TempDir dir;
  const std::string listing = dir.file("LIST.DIR");
  // The listing has a directory line but no WAD name, so choosing it brings up no WAD to open.
  testing_support::writeFile(listing, " Directory of C:\\WADS\r\n");
  ReadMarkingConsole console({"r.txt", "y", listing, "y", "SAME", "n", dir.file("gone.wad"), "s", "", "QUIT"});
  console::Dialogue dialogue(console);
  console::PassProgram program;
  program.banner = "BANNER";
  program.beforeFirstWad = [](console::Dialogue& d, bool) { d.ask("MODE"); };
  program.handlers = [](const std::string&) { return wad::LumpHandlers{}; };
  EXPECT_THROW(console::runPasses(dialogue, program), platform::ProgramEnd);
  // Every answer must be used up; a run that ended sooner could have skipped some of the prompts
  // compared below.
  EXPECT_EQ(console.answersLeft(), 0u);
  // True marks a prompt read as a file name. The maps must be equal, so a prompt that is new,
  // absent or reworded fails as well.
  EXPECT_EQ(testing_support::promptsReadingFileNames(console.transcript),
            (std::map<std::string, bool>{
                {"FILE NAME OF TEXT FILE TO BE GENERATED (.TXT): ", true},
                {"DO YOU WISH TO USE A DIRECTORY FILE (Y/N)", false},
                {"NAME OF DIR /W > *.* FILE", true},
                {"DO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)", false},
                {"File to be examined (.WAD): ", true},
                {"MODE", false},
                {"PRESS <enter> TO REDO FROM THE BEGINNING", false},
            }));
}

}  // namespace
