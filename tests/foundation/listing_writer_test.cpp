/*
 * Checks the writer of DIR /W style listings, whose output has to be readable by
 * DirectoryListingSource. The tests go from the inside out: which file names can be shown, how
 * they are laid out in columns, then whole listings made from real folders. Names and folders that
 * the reader would misread are left out and reported rather than written. The last test closes the
 * loop by reading a written listing back and finding each WAD on disk.
 */
#include "platform/listing_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "platform/byte_source.h"
#include "console/directory_listing.h"
#include "platform/dos_path.h"
#include "wad/wad_choice.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;
using platform::ListingNames;
using Strings = std::vector<std::string>;

// Drops the reasons, so the table below can compare names alone.
Strings leftOutNames(const ListingNames& names) {
  Strings out;
  for (const ListingNames::LeftOut& leftOut : names.leftOut) out.push_back(leftOut.name);
  return out;
}

TEST(ListingNames, KeepsWadNamesInUpperCaseAndLeavesOutWhatAListingCannotHold) {
  struct Case {
    std::string what;
    Strings files;
    Strings shown;
    Strings leftOut;
  };
  // The rules follow from how a listing is read. A name there ends at its first .WAD, so
  // hexen.wad.wad would come back as HEXEN.WAD, and a blank would split a name in two. Two files
  // equal in upper case are both left out, since the shown name could not tell them apart. Files
  // that are no WADs are passed over without being reported.
  const std::vector<Case> cases = {
      {"lower-case names, sorted", {"zed.wad", "alpha.wad", "mid.wad"}, {"ALPHA.WAD", "MID.WAD", "ZED.WAD"}, {}},
      {"mixed case and other files",
       {"HexMap.Wad", "notes.txt", "MAP.WAD.BAK", "wad", ".wad"},
       {".WAD", "HEXMAP.WAD"},
       {}},
      {"sorted by the name shown", {"b.wad", "A.WAD", "_.wad"}, {"A.WAD", "B.WAD", "_.WAD"}, {}},
      {"a blank inside", {"my map.wad", "ok.wad"}, {"OK.WAD"}, {"my map.wad"}},
      {"a tab or a line end inside", {"a\tb.wad", "c\nd.wad", "e\r.wad"}, {}, {"a\tb.wad", "c\nd.wad", "e\r.wad"}},
      {"two names equal in upper case", {"dup.wad", "Dup.WAD", "one.wad"}, {"ONE.WAD"}, {"Dup.WAD", "dup.wad"}},
      {"a folder separator of DOS", {"a\\b.wad"}, {}, {"a\\b.wad"}},
      {".WAD before the end", {"hexen.wad.wad", "x.Wad2.wad"}, {}, {"hexen.wad.wad", "x.Wad2.wad"}},
      {"a name read as a directory line",
       {"Directory.wad", "directory2.wad", "mydirectory.wad"},
       {"MYDIRECTORY.WAD"},
       {"Directory.wad", "directory2.wad"}},
      {"nothing", {}, {}, {}},
  };
  for (const Case& c : cases) {
    ListingNames names = platform::listingNames(c.files);
    EXPECT_EQ(names.shown, c.shown) << c.what;
    EXPECT_EQ(leftOutNames(names), c.leftOut) << c.what;
    // The wording is free here, but each name left out must come with some reason.
    for (const ListingNames::LeftOut& leftOut : names.leftOut) EXPECT_FALSE(leftOut.reason.empty()) << c.what;
  }
}

// A column is 16 wide, or the longest name plus one blank if that is more, and a line takes as
// many columns as fit in 80. With a 24-character name the columns are 25 wide, so three take 75
// and a fourth would need 100. The last name on a line is not padded.
TEST(WideNameLines, FiveColumnsOfSixteenAndWiderColumnsForLongNames) {
  struct Case {
    std::string what;
    Strings names;
    std::string lines;
  };
  const std::string p11(11, ' ');                           // pads a five-character name to its column
  const std::string longName = "ABCDEFGHIJKLMNOPQRST.WAD";  // 24 characters: three columns of 25
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"one", {"A.WAD"}, "A.WAD\r\n"},
      {"a full line",
       {"A.WAD", "B.WAD", "C.WAD", "D.WAD", "E.WAD"},
       "A.WAD" + p11 + "B.WAD" + p11 + "C.WAD" + p11 + "D.WAD" + p11 + "E.WAD\r\n"},
      {"a second line",
       {"A.WAD", "B.WAD", "C.WAD", "D.WAD", "E.WAD", "F.WAD"},
       "A.WAD" + p11 + "B.WAD" + p11 + "C.WAD" + p11 + "D.WAD" + p11 + "E.WAD\r\nF.WAD\r\n"},
      {"a fifteen-character name still fits", {"ABCDEFGHIJK.WAD", "B.WAD"}, "ABCDEFGHIJK.WAD B.WAD\r\n"},
      {"long names",
       {longName, "B.WAD", "C.WAD", "D.WAD"},
       longName + " B.WAD" + std::string(20, ' ') + "C.WAD\r\nD.WAD\r\n"},
  };
  for (const Case& c : cases) {
    std::string lines = platform::wideNameLines(c.names);
    EXPECT_EQ(lines, c.lines) << c.what;
    size_t start = 0;
    // Measures each line without its CR LF. Five columns at their fullest give 4 * 16 + 15 = 79
    // characters, just under the limit.
    for (size_t end; (end = lines.find("\r\n", start)) != std::string::npos; start = end + 2) {
      EXPECT_LT(end - start, 80u) << c.what << ": a line wider than the screen";
    }
  }
}

struct Listing {
  std::string text;
  Strings reports;
  // Starts as false, so only the result of writeListing() can make it true.
  bool ok = false;
};

// Collects both outputs of writeListing(): the text, which may arrive in several pieces and is
// joined, and the reports, kept one by one.
Listing listingOf(const Strings& folders, bool recursive) {
  Listing listing;
  listing.ok = platform::writeListing(
      folders, recursive, [&](const std::string& text) { listing.text += text; },
      [&](const std::string& report) { listing.reports.push_back(report); });
  return listing;
}

// An empty file will do, because these tests depend on names and not on contents.
void touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  writeFile(path.string(), "");
}

TEST(WriteListing, FoldersAndSubfolders) {
  TempDir dir;
  const fs::path top = dir.path() / "wads";
  // same.wad and SAME.wad must be two files, so this needs a file system that tells case apart.
  // Together with "my map.wad" they make the three reports expected below; notes.txt makes none.
  for (const char* name : {"b.wad", "A.Wad", "notes.txt", "my map.wad", "same.wad", "SAME.wad", "sub/c.wad",
                           "sub/deeper/D.WAD", "nowads/readme.txt", "z.wad/inside.wad"}) {
    touch(top / name);
  }
  fs::create_directory(dir.path() / "empty");
  const std::string t = top.string();
  struct Case {
    std::string what;
    Strings folders;
    bool recursive;
    std::string text;
    size_t reports;
  };
  // A folder named by the caller gets its directory line even when it is empty, while a subfolder
  // without WADs, such as nowads, gets none. Names left out do not make the result false: that is
  // kept for named folders that could not be listed.
  const std::vector<Case> cases = {
      {"one folder", {t}, false, " Directory of " + t + "\r\n\r\nA.WAD" + std::string(11, ' ') + "B.WAD\r\n\r\n", 3},
      {"a trailing separator",
       {t + "/"},
       false,
       " Directory of " + t + "\r\n\r\nA.WAD" + std::string(11, ' ') + "B.WAD\r\n\r\n",
       3},
      {"subfolders with -r; a folder named .wad is a folder, and one without WADs gets no line",
       {t},
       true,
       " Directory of " + t + "\r\n\r\nA.WAD" + std::string(11, ' ') + "B.WAD\r\n\r\n" +  //
           " Directory of " + t + "/sub\r\n\r\nC.WAD\r\n\r\n" +                           //
           " Directory of " + t + "/sub/deeper\r\n\r\nD.WAD\r\n\r\n" +                    //
           " Directory of " + t + "/z.wad\r\n\r\nINSIDE.WAD\r\n\r\n",
       3},
      {"an empty folder",
       {(dir.path() / "empty").string()},
       true,
       " Directory of " + (dir.path() / "empty").string() + "\r\n\r\n",
       0},
      {"two folders, in the order named",
       {t + "/sub", (dir.path() / "empty").string()},
       false,
       " Directory of " + t + "/sub\r\n\r\nC.WAD\r\n\r\n Directory of " + (dir.path() / "empty").string() + "\r\n\r\n",
       0},
  };
  for (const Case& c : cases) {
    Listing listing = listingOf(c.folders, c.recursive);
    EXPECT_TRUE(listing.ok) << c.what;
    EXPECT_EQ(listing.text, c.text) << c.what;
    EXPECT_EQ(listing.reports.size(), c.reports) << c.what;
  }
  Listing listing = listingOf({t}, false);
  // Reports give the path with the file's own spelling and come in byte order, upper case before
  // lower: SAME.wad, my map.wad, same.wad.
  EXPECT_EQ(listing.reports, (Strings{"left out " + t + "/SAME.wad: another name is SAME.WAD in upper case too",
                                      "left out " + t + "/my map.wad: a blank in the name",
                                      "left out " + t + "/same.wad: another name is SAME.WAD in upper case too"}));
}

// Links are followed to files but never into folders, so a link cannot loop;
// a link to nothing, a FIFO and a folder (without -r) are no names.
TEST(WriteListing, LinksToFilesAreListedAndLinksToFoldersNotEntered) {
  TempDir dir;
  const fs::path top = dir.path() / "wads";
  touch(top / "real.wad");
  touch(top / "sub" / "inner.wad");
  fs::create_symlink("real.wad", top / "alias.wad");
  fs::create_symlink("missing.wad", top / "dangling.wad");
  // This link leads back to the top folder and is itself named like a WAD, so it must be neither
  // listed as a file nor entered.
  fs::create_directory_symlink(top, top / "loop.wad");
  fs::create_directory_symlink(top / "sub", top / "jump");
  ASSERT_EQ(::mkfifo((top / "pipe.wad").c_str(), 0600), 0);
  const std::string t = top.string();
  // Only the real file and the link to it remain. ALIAS.WAD has 9 characters, so 7 blanks fill its
  // column of 16.
  const std::string files = "ALIAS.WAD" + std::string(7, ' ') + "REAL.WAD\r\n\r\n";
  EXPECT_EQ(listingOf({t}, false).text, " Directory of " + t + "\r\n\r\n" + files);
  // The subfolder appears once, under its own name; entering the link "jump" would list INNER.WAD
  // a second time.
  EXPECT_EQ(listingOf({t}, true).text,
            " Directory of " + t + "\r\n\r\n" + files + " Directory of " + t + "/sub\r\n\r\nINNER.WAD\r\n\r\n");
}

TEST(WriteListing, ARelativeFolderIsShownAbsolute) {
  TempDir dir;
  touch(dir.path() / "wads" / "a.wad");
  fs::path before = fs::current_path();
  fs::current_path(dir.path());
  // Both spellings lead to the same folder. The path is made absolute and its dots are resolved,
  // but a folder named twice is still listed twice.
  Listing listing = listingOf({"wads", "./wads/../wads"}, false);
  // Restored before the checks, since later tests share the process's current folder.
  fs::current_path(before);
  const std::string block = " Directory of " + (dir.path() / "wads").string() + "\r\n\r\nA.WAD\r\n\r\n";
  EXPECT_EQ(listing.text, block + block);
}

TEST(WriteListing, AFolderThatCannotBeReadIsReportedAndTheOthersListed) {
  TempDir dir;
  touch(dir.path() / "ok" / "a.wad");
  touch(dir.path() / "a-file");
  const std::string ok = (dir.path() / "ok").string();
  // The two unreadable folders come first, so the text shows that the writer carries on after a
  // failure although the overall result is false.
  Listing listing = listingOf({(dir.path() / "missing").string(), (dir.path() / "a-file").string(), ok}, false);
  EXPECT_FALSE(listing.ok);
  EXPECT_EQ(listing.text, " Directory of " + ok + "\r\n\r\nA.WAD\r\n\r\n");
  ASSERT_EQ(listing.reports.size(), 2u);
  // Finding the prefix at position 0 means the report starts with it; the system's own words after
  // the colon are left open.
  EXPECT_EQ(listing.reports[0].rfind("cannot read folder " + (dir.path() / "missing").string() + ": ", 0), 0u)
      << listing.reports[0];
  EXPECT_EQ(listing.reports[1].rfind("cannot read folder " + (dir.path() / "a-file").string() + ": ", 0), 0u)
      << listing.reports[1];

  Listing upper = listingOf({(dir.path() / "OLD.WAD").string()}, false);
  EXPECT_FALSE(upper.ok) << "a path holding .WAD would read as a name";
  EXPECT_EQ(upper.text, "");
  ASSERT_EQ(upper.reports.size(), 1u);
}

// Found by fuzzing: the reader drops blanks at the end of a directory line,
// so the WADs of such a folder would be read back under another one.
TEST(WriteListing, AFolderEndingInABlankIsLeftOut) {
  TempDir dir;
  const fs::path top = dir.path() / "My ";
  touch(top / "a.wad");
  touch(top / "sub " / "b.wad");
  // The caller asked for this very folder, so refusing it makes the result false.
  Listing named = listingOf({top.string()}, false);
  EXPECT_FALSE(named.ok);
  EXPECT_EQ(named.text, "");
  EXPECT_EQ(named.reports, (Strings{"cannot list " + top.string() + ": a blank at the end of the path"}));

  // Met on the way down, the same folder is only reported and the result stays true. It is not
  // entered either, so "sub " inside it gets no report of its own.
  Listing below = listingOf({dir.path().string()}, true);
  EXPECT_TRUE(below.ok);
  EXPECT_EQ(below.text, " Directory of " + dir.path().string() + "\r\n\r\n");
  EXPECT_EQ(below.reports, (Strings{"left out folder " + top.string() + ": a blank at the end of the path"}));
}

// What the programs read back from a written listing: every WAD shown, each
// found by its composed path although the files are spelled in lower case.
TEST(WriteListing, ReadsBackToEveryWadShown) {
  // Links the three parts that have to agree: the writer's text, the reader's composed paths and
  // the lookup that maps those paths to real files.
  TempDir dir;
  // A blank inside a folder's path is read back as part of it.
  const fs::path top = dir.path() / "my wads";
  const Strings files = {"one.wad", "Two.Wad", "sub/three.wad", "sub/deep/four.WAD", "sub/deep/x.txt"};
  for (const std::string& name : files) touch(top / name);
  Listing listing = listingOf({top.string()}, true);
  ASSERT_TRUE(listing.ok);

  console::DirectoryListingSource source;
  // Another folder than the WADs', so no WAD is found beside the listing.
  source.start(platform::makeMemorySource(listing.text), (dir.path() / "elsewhere").string());
  Strings found;
  while (std::optional<wad::WadChoice> choice = source.next()) {
    // The composed path has a backslash before an upper-case name, so finding the file relies on
    // the lookup accepting both.
    std::optional<std::string> path = platform::findExistingPath(choice->path);
    ASSERT_TRUE(path) << choice->path;
    // The path is taken relative to the top folder, which brings back the real spelling for the
    // comparison below.
    found.push_back(fs::relative(*path, top).string());
    // Keeps a reader that repeats itself from looping forever; the check after the loop then fails
    // on the extra names.
    if (found.size() > files.size()) break;
  }
  // The order is the listing's: names sorted by their upper-case form within a folder, and a
  // folder's own WADs before those of its subfolders.
  EXPECT_EQ(found, (Strings{"one.wad", "Two.Wad", "sub/three.wad", "sub/deep/four.WAD"}));
}

}  // namespace
