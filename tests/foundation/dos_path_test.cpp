#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

// A folder holding MAPS/Hexen.WAD, CASE/a.wad and CASE/A.WAD, a file whose
// name holds a backslash, and Reports/OLD.TXT.
class DosPath : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    fs::create_directory(folder.path() / "MAPS");
    fs::create_directory(folder.path() / "CASE");
    fs::create_directory(folder.path() / "Reports");
    writeFile(at("MAPS/Hexen.WAD"), "wad");
    writeFile(at("CASE/a.wad"), "lower");
    writeFile(at("CASE/A.WAD"), "upper");
    writeFile(at("MAPS/x\\y.wad"), "odd");
    writeFile(at("Reports/OLD.TXT"), "old");
  }

  std::string at(const std::string& relative) const { return folder.file(relative); }

  // The folder as a DOS user would type it: drive letter and backslashes.
  std::string dos(const std::string& relative) const {
    std::string name = "C:" + at(relative);
    std::replace(name.begin(), name.end(), '/', '\\');
    return name;
  }

  TempDir folder;
};

TEST_F(DosPath, FindsAnExistingFileExactlyFirstThenByItsDosForm) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {at("MAPS/Hexen.WAD"), at("MAPS/Hexen.WAD")},
      {dos("MAPS/Hexen.WAD"), at("MAPS/Hexen.WAD")},
      {dos("maps/HEXEN.wad"), at("MAPS/Hexen.WAD")},
      {"c" + dos("maps/hexen.wad").substr(1), at("MAPS/Hexen.WAD")},
      {at("maps/hexen.wad"), at("MAPS/Hexen.WAD")},
      {at("CASE/a.wad"), at("CASE/a.wad")},
      {at("case/A.WAD"), at("CASE/A.WAD")},
      {at("MAPS/x\\y.wad"), at("MAPS/x\\y.wad")},
      {at("NOPE/Hexen.WAD"), std::nullopt},
      {dos("nope\\Hexen.WAD"), std::nullopt},
      {at("MAPS/none.wad"), std::nullopt},
      {"", std::nullopt},
      // The system would take the name only up to its NUL.
      {at("MAPS/Hexen.WAD") + std::string("\0x", 2), std::nullopt},
  };
  for (const auto& [name, found] : cases) EXPECT_EQ(platform::findExistingPath(name), found) << name;
}

TEST_F(DosPath, ANewFileKeepsItsTypedNameInTheMappedFolder) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {dos("reports/New.Txt"), at("Reports/New.Txt")},
      {at("REPORTS/new.txt"), at("Reports/new.txt")},
      {at("New.txt"), at("New.txt")},
      {dos("REPORTS/old.txt"), at("Reports/OLD.TXT")},
      {at("missing/x.txt"), std::nullopt},
      {dos("missing/x.txt"), std::nullopt},
      // Found by fuzzing: a file would be made under the name cut at its first NUL.
      {std::string("\0\0\0", 3), std::nullopt},
      {at("Reports/new.txt") + std::string("\0.WAD", 5), std::nullopt},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(platform::pathForNewFile(name), path) << name;
  EXPECT_FALSE(std::filesystem::exists(at("Reports/New.Txt")));
}

// A listing of many names in another case reads their folder once, not once a name.
TEST_F(DosPath, AFolderIsReadOncePerPass) {
  platform::forgetFolders();
  EXPECT_EQ(platform::findExistingPath(at("case/later.wad")), std::nullopt);
  writeFile(at("CASE/LATER.WAD"), "later");
  EXPECT_EQ(platform::findExistingPath(at("case/later.wad")), std::nullopt);
  // An exact name is looked up as it is, whatever was read.
  EXPECT_EQ(platform::findExistingPath(at("CASE/LATER.WAD")), at("CASE/LATER.WAD"));
  platform::forgetFolders();
  EXPECT_EQ(platform::findExistingPath(at("case/later.wad")), at("CASE/LATER.WAD"));
}

// A link that leads nowhere is still there: opening it tells why it cannot be read.
TEST_F(DosPath, ABrokenOrLoopingLinkIsFound) {
  std::filesystem::create_symlink("LOOP.WAD", at("MAPS/LOOP.WAD"));
  std::filesystem::create_symlink("GONE.WAD", at("MAPS/DANGLING.WAD"));
  EXPECT_EQ(platform::findExistingPath(dos("maps/loop.wad")), at("MAPS/LOOP.WAD"));
  EXPECT_EQ(platform::findExistingPath(at("MAPS/DANGLING.WAD")), at("MAPS/DANGLING.WAD"));
}

TEST_F(DosPath, FolderOfANameIsItsMappedFolder) {
  EXPECT_EQ(platform::folderOf("DIR.TXT"), ".");
  for (const std::string& listing : {dos("maps/dir.txt"), at("MAPS/dir.txt"), at("maps/DIR.TXT")}) {
    std::string folderPath = platform::folderOf(listing);
    EXPECT_TRUE(std::filesystem::equivalent(folderPath + "/Hexen.WAD", at("MAPS/Hexen.WAD"))) << folderPath;
  }
}

}  // namespace
