/*
 * Runs the viewer's prompts on scripted answers and compares the transcript, which holds prompts,
 * echoed answers and tones in the order they came. The Dialogue works on the console it is given,
 * so the console is built first and its transcript read once the prompt is done. A refused answer
 * brings the prompt again, while QUIT or the end of input leaves through platform::ProgramEnd.
 */
#include "viewer/viewer_prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/read_marking_console.h"
#include "tests/support/screens.h"
#include "tests/support/scripted_console.h"
#include "platform/errors.h"

namespace {

using namespace screens;
using testing_support::ScriptedConsole;

TEST(AskViewerWadName, ShowsItsBannerBlockAgainWithTheRefusedPath) {
  ScriptedConsole console({"NOPE", "same"});
  console::Dialogue dialogue(console);
  console::PassNames names;
  names.previousWad = "C:\\WADS\\Hexen.wad";
  wad::WadChoice choice = viewer::askViewerWadName(dialogue, names);
  EXPECT_EQ(choice.path, "C:\\WADS\\Hexen.wad");
  EXPECT_EQ(choice.displayName, "HEXEN.WAD");
  // After the tone the banner comes back with NOPE on the line that stood empty the first time.
  // Then "same" takes previousWad: the path keeps its case, and the display name is its file part
  // in capitals.
  EXPECT_EQ(console.transcript,
            kScoutBanner + "\n\n" + kScoutWadPrompt + "NOPE\nA WAD (.WAD) FILE\n<TONE 100,20>" + kScoutBanner +
                "NOPE\n\n" + kScoutWadPrompt + "same\n");
}

TEST(AskViewPace, TakesTheThreeLettersAndRefusesTheRestWithATone) {
  // A whole word and an empty line are both refused, with a tone of 10 ticks and no message.
  ScriptedConsole console({"slow", "", "m"});
  console::Dialogue dialogue(console);
  EXPECT_EQ(viewer::askViewPace(dialogue), viewer::ViewPace::medium);
  EXPECT_EQ(console.transcript, kPacePrompt + "slow\n<TONE 100,10>" + kPacePrompt + "\n<TONE 100,10>" + kPacePrompt +
                                    "m\n");
}

TEST(ViewerPrompts, QuitAndEndOfInputEndTheProgram) {
  console::PassNames names;
  const std::pair<const char*, std::function<void(console::Dialogue&)>> prompts[] = {
      {"WAD", [&names](console::Dialogue& d) { viewer::askViewerWadName(d, names); }},
      {"pace", [](console::Dialogue& d) { viewer::askViewPace(d); }},
      {"pause", [](console::Dialogue& d) { viewer::viewerPause(d); }},
  };
  for (const auto& [what, ask] : prompts) {
    // No answer at all is the end of input.
    for (const std::vector<std::string>& answers : {std::vector<std::string>{"  quit  "}, std::vector<std::string>{}}) {
      // Answers are used up as they are read, so each case needs a new console.
      ScriptedConsole console(answers);
      console::Dialogue dialogue(console);
      EXPECT_THROW(ask(dialogue), platform::ProgramEnd) << what;
    }
  }
  // Any other answer at a pause goes on.
  ScriptedConsole console({"go"});
  console::Dialogue dialogue(console);
  EXPECT_NO_THROW(viewer::viewerPause(dialogue));
}

TEST(AskViewerWadName, ReadsAFileName) {
  testing_support::ReadMarkingConsole console({"a.wad"});
  console::Dialogue dialogue(console);
  console::PassNames names;
  viewer::askViewerWadName(dialogue, names);
  EXPECT_EQ(testing_support::promptsReadingFileNames(console.transcript),
            (std::map<std::string, bool>{{"WAD File to be examined (.WAD): ", true}}));
}

}  // namespace
