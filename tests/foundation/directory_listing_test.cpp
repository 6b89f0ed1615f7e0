/*
 * Checks how WAD names are picked out of a saved DIR /W listing and how the user is asked for that
 * listing. Most tests feed listing text from memory through start() and pull choices with next()
 * until it returns nothing. The directory line last read supplies the folder for the names after
 * it, so the order of lines in a listing decides the paths. The open() tests go through a scripted
 * dialogue instead and compare the whole transcript, then read choices from the listing that was
 * accepted.
 */
#include "console/directory_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/screens.h"
#include "tests/support/scripted_console.h"
#include "platform/byte_source.h"
#include "console/dialogue.h"
#include "platform/errors.h"
#include "wad/wad_choice.h"

namespace {

using testing_support::ScriptedConsole;
using testing_support::TempDir;
using console::DirectoryListingSource;

// Path and display name of every WAD the listing names, in order.
std::vector<std::pair<std::string, std::string>> namesIn(const std::string& listing) {
  DirectoryListingSource source;
  source.start(platform::makeMemorySource(listing), "/lists");
  std::vector<std::pair<std::string, std::string>> names;
  while (std::optional<wad::WadChoice> choice = source.next()) {
    EXPECT_TRUE(choice->listed);
    EXPECT_EQ(choice->listingFolder, "/lists");
    names.emplace_back(choice->path, choice->displayName);
    // Ends the loop at 101 names, so a source that never runs dry fails the checks instead of
    // hanging the test.
    if (names.size() > 100) break;
  }
  EXPECT_FALSE(source.next()) << "exhausted stays exhausted";
  return names;
}

using Names = std::vector<std::pair<std::string, std::string>>;

TEST(DirectoryListingSource, FindsWadNamesJoinedToTheirDirectory) {
  struct Case {
    std::string what;
    std::string listing;
    Names names;
  };
  const std::vector<Case> cases = {
      {"a DIR /W listing",
       " Volume in drive C is HEXEN\r\n Volume Serial Number is 1A2B-3C4D\r\n\r\n Directory of C:\\WADS\r\n\r\n"
       "[.]            [..]           A.WAD          B.TXT          C.WAD\r\n"
       "        3 file(s)      123456 bytes\r\n",
       {{"C:\\WADS\\A.WAD", "A.WAD"}, {"C:\\WADS\\C.WAD", "C.WAD"}}},
      {"no directory line", "A.WAD  B.TXT  C.WAD\r\n", {{"A.WAD", "A.WAD"}, {"C.WAD", "C.WAD"}}},
      {"a second dot", " Directory of C:\\WADS\r\nHEXEN.WAD.BAK  X.WAD\r\n",
       {{"C:\\WADS\\HEXEN.WAD", "HEXEN.WAD"}, {"C:\\WADS\\X.WAD", "X.WAD"}}},
      {"a tab between names", "A.WAD\tB.WAD\r\n", {{"A.WAD", "A.WAD"}, {"B.WAD", "B.WAD"}}},
      {"several directory lines", " Directory of C:\\ONE\r\nA.WAD\r\n Directory of D:\\TWO\r\nB.WAD  C.WAD\r\n",
       {{"C:\\ONE\\A.WAD", "A.WAD"}, {"D:\\TWO\\B.WAD", "B.WAD"}, {"D:\\TWO\\C.WAD", "C.WAD"}}},
      {"the word in any case", " DIRECTORY OF C:\\X\r\nA.WAD\r\n", {{"C:\\X\\A.WAD", "A.WAD"}}},
      {"a last name with nothing after it", "A.WAD B.WAD", {{"A.WAD", "A.WAD"}, {"B.WAD", "B.WAD"}}},
      {"a root directory", " Directory of C:\\\r\nA.WAD\r\n", {{"C:\\A.WAD", "A.WAD"}}},
      {"lower-case names", "a.wad A.wad B.WAD\r\nc.Wad\r\n", {{"B.WAD", "B.WAD"}}},
      {"no WAD at all", " Directory of C:\\WADS\r\nREADME.TXT\r\n", {}},
      {"an empty listing", "", {}},
      // Listings made on Linux.
      {"LF-only line ends", " Directory of /home/me/wads\n\nA.WAD  B.WAD\nC.WAD\n",
       {{"/home/me/wads\\A.WAD", "A.WAD"}, {"/home/me/wads\\B.WAD", "B.WAD"}, {"/home/me/wads\\C.WAD", "C.WAD"}}},
      {"a blank in the path", " Directory of /home/me/My Wads\r\nA.WAD\r\n",
       {{"/home/me/My Wads\\A.WAD", "A.WAD"}}},
      {"blanks in a DOS path, LF only", " Directory of C:\\GAMES\\MY HEXEN\nA.WAD\n",
       {{"C:\\GAMES\\MY HEXEN\\A.WAD", "A.WAD"}}},
      {"trailing blanks after the path", " Directory of C:\\WADS   \r\nA.WAD\r\n", {{"C:\\WADS\\A.WAD", "A.WAD"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(namesIn(c.listing), c.names) << c.what;
}

TEST(DirectoryListingSource, ANameAcrossTheReadWindowIsFoundWhole) {
  std::string listing = " Directory of C:\\BIG\r\n";
  // The directory line takes 22 bytes, so 65511 blanks put the name at offset 65533: "ABC" falls
  // before offset 65536 and "DEF.WAD" after it.
  listing += std::string(65536 - 3 - listing.size(), ' ') + "ABCDEF.WAD\r\n";
  // More than 65536 line ends separate the two names, yet LAST.WAD must still be joined to C:\BIG,
  // so the folder has to outlive the bytes it was read from.
  listing += std::string(70000, '\n') + "LAST.WAD\r\n";
  EXPECT_EQ(namesIn(listing), (Names{{"C:\\BIG\\ABCDEF.WAD", "ABCDEF.WAD"}, {"C:\\BIG\\LAST.WAD", "LAST.WAD"}}));
}

// An overlong word is shortened, not dropped: of 100000 x's the first 4096 are kept, and the
// ending is put back so that it still counts as a WAD.
TEST(DirectoryListingSource, AVeryLongWordKeepsItsEndingAndCountsAsCut) {
  std::string listing = "A.WAD " + std::string(100000, 'x') + ".WAD B.WAD\r\n";
  DirectoryListingSource source;
  source.start(platform::makeMemorySource(listing), "/lists");
  std::optional<wad::WadChoice> first = source.next();
  std::optional<wad::WadChoice> cut = source.next();
  std::optional<wad::WadChoice> last = source.next();
  // Stops here if a choice is absent, because the lines below dereference all three.
  ASSERT_TRUE(first && cut && last);
  EXPECT_FALSE(first->nameCut);
  EXPECT_TRUE(cut->nameCut);
  EXPECT_EQ(cut->displayName, std::string(4096, 'x') + ".WAD");
  EXPECT_EQ(last->displayName, "B.WAD");
  // The mark belongs to one choice and must not carry over to the name after the cut one.
  EXPECT_FALSE(last->nameCut);

  // A shortened folder makes the path just as unusable as a shortened name, so the short A.WAD is
  // marked as cut too.
  DirectoryListingSource longFolder;
  longFolder.start(platform::makeMemorySource(" Directory of C:\\" + std::string(5000, 'd') + "\r\nA.WAD\r\n"), "/");
  std::optional<wad::WadChoice> underCutFolder = longFolder.next();
  ASSERT_TRUE(underCutFolder);
  EXPECT_TRUE(underCutFolder->nameCut);
}

// The listing question after its empty line.
const std::string kPrompt = "\n" + screens::kListingPrompt;

TEST(DirectoryListingSourceOpen, QuitEndsTheProgramAtOnce) {
  // The second script has no answers at all: running out of input ends the program just as QUIT
  // does, which is accepted in any case and with blanks around it.
  for (std::vector<std::string> answers : {std::vector<std::string>{" Quit "}, std::vector<std::string>{}}) {
    ScriptedConsole console(answers);
    console::Dialogue dialogue(console);
    DirectoryListingSource source;
    EXPECT_THROW(source.open(dialogue), platform::ProgramEnd);
    EXPECT_EQ(console.transcript, answers.empty() ? kPrompt : kPrompt + " Quit \n");
  }
}

TEST(DirectoryListingSourceOpen, RefusesNamesAndMissingListingsUntilOneOpens) {
  TempDir folder;
  std::filesystem::create_directory(folder.path() / "Lists");
  testing_support::writeFile(folder.file("Lists/DIR.TXT"), " Directory of C:\\WADS\r\nA.WAD\r\n");
  testing_support::writeFile(folder.file("EMPTY.TXT"), "");
  const std::string missing = folder.file("MISSING.TXT");
  // Spells the listing as a DOS user might, with a drive letter, backslashes and the wrong case,
  // so it opens only if the name is mapped to Lists/DIR.TXT.
  std::string dosListing = "C:" + folder.file("lists/dir.txt");
  std::replace(dosListing.begin(), dosListing.end(), '/', '\\');

  // Four refusals come before the answer that opens. The .BAT name and the empty answer each get
  // their own message and a tone; a file that does not exist and one with no bytes share a message
  // without a tone.
  ScriptedConsole console({"LIST.BAT", "", missing, folder.file("EMPTY.TXT"), dosListing});
  console::Dialogue dialogue(console);
  DirectoryListingSource source;
  source.open(dialogue);
  EXPECT_EQ(console.transcript,
            kPrompt + "LIST.BAT\nOOPS! DIRECTORY FILE. NOT BAT FILE!!! TRY AGAIN\n<TONE 100,10>" +  //
                kPrompt + "\nOOPS! A FILE NAME THEN ENTER.\n<TONE 100,10>" +                       //
                kPrompt + missing + "\nWRONG FILE NAME -- TRY AGAIN\n" +                            //
                kPrompt + folder.file("EMPTY.TXT") + "\nWRONG FILE NAME -- TRY AGAIN\n" +           //
                kPrompt + dosListing + "\n");
  // Asking for a listing must not create it.
  EXPECT_FALSE(std::filesystem::exists(missing));

  std::optional<wad::WadChoice> choice = source.next();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, "C:\\WADS\\A.WAD");
  EXPECT_EQ(choice->displayName, "A.WAD");
  // The folder is compared as a place on disk, not as text, since the answer was typed in another
  // spelling than the real folder's.
  EXPECT_TRUE(std::filesystem::equivalent(choice->listingFolder, folder.path() / "Lists"))
      << choice->listingFolder;
  EXPECT_FALSE(source.next());
  source.close();
}

}  // namespace
