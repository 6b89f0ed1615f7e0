/*
 * Checks what Tab does to a partly typed file name. completeFileName() gets the text before the
 * cursor and returns where the replacement starts, the text to put there and, when the name cannot
 * be taken further, the names to choose from. The tests run it against a small folder of real
 * files and mostly compare the whole line as it would stand afterwards.
 */
#include "console/file_name_completion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;
using console::completeFileName;
using console::FileNameCompletion;

class FileNameCompletionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"hexsampl.wad", "hexsmall.wad", "HEXEN.TXT", ".hidden.wad", "maps/e1.wad", "maps/my,map.wad"}) {
      // Names such as maps/e1.wad need their folder before the file can be written.
      fs::create_directories((dir_.path() / name).parent_path());
      writeFile(dir_.file(name), "");
    }
  }

  // The line before the cursor after Tab.
  static std::string completed(const std::string& beforeCursor) {
    FileNameCompletion completion = completeFileName(beforeCursor);
    EXPECT_LE(completion.from, beforeCursor.size());
    // Everything from `from` up to the cursor gives way to the new text, so a completion can also
    // correct the case of what was typed.
    return beforeCursor.substr(0, completion.from) + completion.text;
  }

  TempDir dir_;
  // Must stay below dir_: members are initialised in the order they are declared, and this one
  // reads the folder's path.
  const std::string d_ = dir_.path().string() + "/";
};

TEST_F(FileNameCompletionTest, CompletesFromTheNamesInTheFolder) {
  std::string dos = "C:" + d_;
  std::replace(dos.begin(), dos.end(), '/', '\\');
  struct Case {
    std::string what;
    std::string typed;
    std::string after;
  };
  // Names in the typed case win: "hex" grows to "hexs", the common start of hexsampl.wad and
  // hexsmall.wad, and HEXEN.TXT has no say. Only when none fits, as with "HEXSM", is case ignored.
  const std::vector<Case> cases = {
      {"one name fits", d_ + "hexsm", d_ + "hexsmall.wad"},
      {"several names: as far as they agree", d_ + "hex", d_ + "hexs"},
      {"another case when none fits in this one", d_ + "HEXSM", d_ + "hexsmall.wad"},
      {"a folder gets its separator", d_ + "ma", d_ + "maps/"},
      {"into a folder", d_ + "maps/e", d_ + "maps/e1.wad"},
      {"blanks before the answer stay", "  " + d_ + "hexsm", "  " + d_ + "hexsmall.wad"},
      {"a DOS name keeps its separator", dos + "MA", dos + "maps\\"},
      {"a comma gets an opening quote", d_ + "maps/my", "\"" + d_ + "maps/my,map.wad"},
      {"the quote is there already", "\"" + d_ + "maps/my", "\"" + d_ + "maps/my,map.wad"},
      {"hidden names only after a dot", d_ + ".", d_ + ".hidden.wad"},
      {"nothing fits", d_ + "zz", d_ + "zz"},
      {"no such folder", d_ + "gone/h", d_ + "gone/h"},
      {"a complete name stays", d_ + "hexsmall.wad", d_ + "hexsmall.wad"},
  };
  for (const Case& c : cases) EXPECT_EQ(completed(c.typed), c.after) << c.what;
}

TEST_F(FileNameCompletionTest, NamesThatAgreeNoFurtherAreOffered) {
  FileNameCompletion several = completeFileName(d_ + "hexs");
  // The text covers only the last part of the path, and here it equals what was typed, which is
  // when choices are offered.
  EXPECT_EQ(several.text, "hexs");
  EXPECT_EQ(several.choices, (std::vector<std::string>{"hexsampl.wad", "hexsmall.wad"}));

  FileNameCompletion everything = completeFileName(d_);
  // With nothing typed after the separator every name fits except the hidden one, and the folder
  // is shown with its separator.
  EXPECT_EQ(everything.choices, (std::vector<std::string>{"HEXEN.TXT", "hexsampl.wad", "hexsmall.wad", "maps/"}));

  // Names in other cases that share no spelling are offered, not cut short.
  writeFile(dir_.file("Hexagon.wad"), "");
  FileNameCompletion mixed = completeFileName(d_ + "hexa");
  EXPECT_EQ(mixed.text, "Hexagon.wad");
  EXPECT_TRUE(completeFileName(d_ + "hexsm").choices.empty());
}

TEST_F(FileNameCompletionTest, ARelativeNameIsCompletedInTheCurrentFolder) {
  fs::path before = fs::current_path();
  fs::current_path(dir_.path());
  std::string plain = completed("hexsm");
  std::string folder = completed("maps/e");
  // The current folder belongs to the whole process, so it is put back before the checks and
  // before the temporary folder goes away.
  fs::current_path(before);
  EXPECT_EQ(plain, "hexsmall.wad");
  EXPECT_EQ(folder, "maps/e1.wad");
}

}  // namespace
