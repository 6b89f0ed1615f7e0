// The --help of each program: what its dialogue asks (and only what it
// asks), where to start it, its exit statuses and its man page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/e2e_names.h"

namespace {

struct HelpCase {
  const char* program;
  std::vector<std::string> mentions;
  std::vector<std::string> absent;  // questions the program does not ask
};

TEST(HelpText, NamesTheDialogueTheFolderAndTheExitStatuses) {
  const std::vector<std::string> everyHelp = {"folder that holds your WADs", "Exit status: 0", "; 1 ",
                                              "2 a bad command line", "Started with no arguments"};
  const HelpCase cases[] = {
      {MAPCENSUS_PATH, {"MAPCENSUS", "text file", "DIR /W listing", "skill", "man mapcensus"}, {"pace"}},
      {MAPSCOUT_PATH, {"MAPSCOUT", "the pace", "writes no file", "man mapscout"}, {"text file", "text-file", "listing"}},
      {LUMPSIFT_PATH, {"LUMPSIFT", "text file", "DIR /W listing", "man lumpsift"}, {"skill", "pace"}},
  };
  TempDir dir;
  for (const HelpCase& c : cases) {
    RunResult help = runProgram(c.program, dir.path(), "", {"--help"});
    EXPECT_EQ(help.status, 0) << c.program;
    EXPECT_EQ(help.err, "") << c.program;
    std::vector<std::string> wanted = c.mentions;
    wanted.insert(wanted.end(), everyHelp.begin(), everyHelp.end());
    for (const std::string& text : wanted) {
      EXPECT_NE(help.out.find(text), std::string::npos) << c.program << " --help lacks '" << text << "':\n" << help.out;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(help.out.find(text), std::string::npos) << c.program << " --help mentions '" << text << "':\n" << help.out;
    }
  }
}

}  // namespace
