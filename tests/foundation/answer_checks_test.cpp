/*
 * Checks three small text functions that judge what a user typed: whether a file name is
 * acceptable, the bare upper-case name of a WAD path, and whether an answer is a given word. The
 * first two run through tables of cases, and each function is called directly, with no console or
 * files involved.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "text/answer_parsing.h"
#include "text/name_checks.h"


namespace {

using text::FileKind;

struct FileNameCase {
  std::string name;
  FileKind kind;
  // The full message to show, or nothing when the name is accepted.
  std::optional<std::string> problem;
};

// The last three characters are compared without regard to case, and no dot is needed: MYBAT is
// refused like LIST.BAT, while "EXE " passes because its last three are "XE ". The kind changes
// only the words TEXT or DIRECTORY in the message, and an empty name gets the same message for
// both.
TEST(FileNameProblem, RefusesEmptyNamesAndProgramExtensions) {
  const std::vector<FileNameCase> cases = {
      {"", FileKind::text, "OOPS! A FILE NAME THEN ENTER."},
      {"", FileKind::directory, "OOPS! A FILE NAME THEN ENTER."},
      {"REPORT.TXT", FileKind::text, std::nullopt},
      {"report.exe", FileKind::text, "OOPS! TEXT FILE. NOT EXE FILE!!! TRY AGAIN"},
      {"MYBAT", FileKind::text, "OOPS! TEXT FILE. NOT BAT FILE!!! TRY AGAIN"},
      {"maps.Wad", FileKind::text, "OOPS! TEXT FILE. NOT WAD FILE!!! TRY AGAIN"},
      {"CONFIG.SYS", FileKind::text, "OOPS! TEXT FILE. NOT SYS FILE!!! TRY AGAIN"},
      {"COM", FileKind::text, "OOPS! TEXT FILE. NOT COM FILE!!! TRY AGAIN"},
      {"LIST.BAT", FileKind::directory, "OOPS! DIRECTORY FILE. NOT BAT FILE!!! TRY AGAIN"},
      {"x.wad", FileKind::directory, "OOPS! DIRECTORY FILE. NOT WAD FILE!!! TRY AGAIN"},
      {"x.sys", FileKind::directory, "OOPS! DIRECTORY FILE. NOT SYS FILE!!! TRY AGAIN"},
      {"x.com", FileKind::directory, "OOPS! DIRECTORY FILE. NOT COM FILE!!! TRY AGAIN"},
      {"x.exe", FileKind::directory, "OOPS! DIRECTORY FILE. NOT EXE FILE!!! TRY AGAIN"},
      {"DIR.TXT", FileKind::directory, std::nullopt},
      // Only the last three characters count; shorter names never match.
      {"AT", FileKind::text, std::nullopt},
      {"T", FileKind::directory, std::nullopt},
      {"WAD.TXT", FileKind::text, std::nullopt},
      {"EXE ", FileKind::text, std::nullopt},
      {"SAME", FileKind::text, std::nullopt},
      {"QUIT", FileKind::text, std::nullopt},
  };
  // The brackets make an empty name or a trailing blank visible when a case fails.
  for (const FileNameCase& c : cases) {
    EXPECT_EQ(text::fileNameProblem(c.name, c.kind), c.problem) << "name [" << c.name << "]";
  }
}

// Slash and backslash both separate, in any mix, and the last of either kind wins: a\b/c.wad and
// a/b\c.wad both give C.WAD. A path ending in a separator gives an empty name, so callers must
// expect one.
TEST(WadBaseName, UpperCasedPartAfterTheLastSeparator) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"c:\\wads\\mymap.wad", "MYMAP.WAD"},
      {"maps/sub/Hexen.wad", "HEXEN.WAD"},
      {"a\\b/c.wad", "C.WAD"},
      {"a/b\\c.wad", "C.WAD"},
      {"plain.wad", "PLAIN.WAD"},
      {"C:\\WADS\\", ""},
      {"maps/", ""},
      {"", ""},
  };
  for (const auto& [path, base] : cases) EXPECT_EQ(text::wadBaseName(path), base) << "path [" << path << "]";
}

// The whole word must match: neither a longer answer nor a shortened one counts. Only the answer
// is upper-cased, so the word is passed in capitals.
TEST(IsAnswer, ComparesTheUpperCasedAnswerWithTheWord) {
  EXPECT_TRUE(text::isAnswer("quit", "QUIT"));
  EXPECT_TRUE(text::isAnswer("QuIt", "QUIT"));
  EXPECT_TRUE(text::isAnswer("same", "SAME"));
  EXPECT_FALSE(text::isAnswer("QUITE", "QUIT"));
  EXPECT_FALSE(text::isAnswer("QUI", "QUIT"));
  EXPECT_FALSE(text::isAnswer("", "QUIT"));
  // Only a to z change case.
  EXPECT_FALSE(text::isAnswer("\xC3\xA9", "\xC3\x89"));
}

}  // namespace
