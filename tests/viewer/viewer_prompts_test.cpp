#include "viewer/viewer_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screens.h"
#include "tests/support/scripted_console.h"
#include "wadtools/errors.h"

namespace {

using namespace screens;
using testing_support::ScriptedConsole;
using wadtools::Dialogue;
using wadtools::PassNames;
using wadtools::ProgramEnd;

TEST(AskViewerWadName, ShowsItsBannerBlockAgainWithTheRefusedPath) {
  ScriptedConsole console({"NOPE", "same"});
  Dialogue dialogue(console);
  PassNames names;
  names.previousWad = "C:\\WADS\\Hexen.wad";
  wadtools::WadChoice choice = viewer::askViewerWadName(dialogue, names);
  EXPECT_EQ(choice.path, "C:\\WADS\\Hexen.wad");
  EXPECT_EQ(choice.displayName, "HEXEN.WAD");
  EXPECT_EQ(console.transcript,
            kScoutBanner + "\n\n" + kScoutWadPrompt + "NOPE\nA WAD (.WAD) FILE\n<TONE 100,20>" + kScoutBanner +
                "NOPE\n\n" + kScoutWadPrompt + "same\n");
}

TEST(AskViewerWadName, QuitAndEndOfInputEndTheProgram) {
  for (std::vector<std::string> answers : {std::vector<std::string>{"  quit  "}, std::vector<std::string>{}}) {
    ScriptedConsole console(answers);
    Dialogue dialogue(console);
    PassNames names;
    EXPECT_THROW(viewer::askViewerWadName(dialogue, names), ProgramEnd);
  }
}

}  // namespace
