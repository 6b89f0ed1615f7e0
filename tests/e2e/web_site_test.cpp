// MAPCENSUS --web end to end without a browser: the files of the site, its
// JSON lines against -f json, escaping, and the runs that cannot write it.
// The pages' behaviour is tested in a real browser (tests/browser).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"

namespace {

const std::string kSamples = SAMPLES_DIR;

// Each test gets a fresh temporary folder with three sample WADs, and the program runs inside it.
// Arguments can therefore be bare file names, and file() turns the same names into paths the test
// can open.
class WebSiteRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HEXSAMPL.WAD", "HEXKEEP.WAD"}) {
      std::filesystem::copy_file(kSamples + "/" + name, dir_.file(name));
    }
    // A name that is markup, as a file system allows.
    std::filesystem::copy_file(kSamples + "/HEXSMALL.WAD", dir_.file("<B>&'X.WAD"));
  }
  // The empty third argument is the program's input: these runs take everything from the command
  // line and have no answers to give.
  RunResult run(const std::vector<std::string>& args) { return runProgram(MAPCENSUS_PATH, dir_.path().string(), "", args); }
  std::string file(const std::string& name) const { return dir_.file(name); }

  TempDir dir_;
};

TEST_F(WebSiteRun, WritesAPagePerWadTheIndexThePicturesAndTheJsonLinesOfTheRun) {
  // Both runs share these arguments, so they differ only in the form of output and their JSON can
  // be compared byte for byte.
  const std::vector<std::string> census = {"-m", "c", "-c", "fc", "-s", "6", "HEXSAMPL.WAD", "HEXKEEP.WAD", "<B>&'X.WAD"};
  std::vector<std::string> args = {"-q", "--web", "site", "--picture-format", "png"};
  args.insert(args.end(), census.begin(), census.end());
  RunResult web = run(args);
  ASSERT_EQ(web.status, 0) << web.err;
  // With -q a successful site run prints nothing to standard output; the results are only in the
  // files.
  EXPECT_EQ(web.out, "");

  std::vector<std::string> json = {"-f", "json"};
  json.insert(json.end(), census.begin(), census.end());
  RunResult plain = run(json);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(readFile(file("site/census.jsonl")), plain.out);

  // Page and picture names keep the WAD's own characters, even < and &. Escaping belongs to the
  // HTML text, not to the file names.
  for (const char* name : {"index.html", "HEXSAMPL.html", "HEXKEEP.html", "<B>&'X.html", "HEXKEEP-MAP01-SKILL1.png",
                           "HEXKEEP-MAP01-SKILL3.png", "HEXSAMPL-E1M1-SKILL3.png"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(file(std::string("site/") + name))) << name;
  }
  // HEXKEEP has pictures for 1 and 3 only, so a number without a picture of its own must not leave
  // a file behind.
  EXPECT_FALSE(std::filesystem::exists(file("site/HEXKEEP-MAP01-SKILL2.png")));

  const std::string page = readFile(file("site/HEXKEEP.html"));
  // Both groups' pictures and switch buttons, nothing fetched from elsewhere.
  EXPECT_NE(page.find("<img src=\"HEXKEEP-MAP01-SKILL1.png\""), std::string::npos);
  EXPECT_NE(page.find("<img src=\"HEXKEEP-MAP01-SKILL3.png\""), std::string::npos);
  EXPECT_NE(page.find("<button type=\"button\" data-group=\"3\">"), std::string::npos);
  // This rejects the letters http anywhere in the page, not just in links, so even a harmless
  // mention in text or script would fail here.
  EXPECT_EQ(page.find("http"), std::string::npos);
  EXPECT_EQ(page.find(" src=\"/"), std::string::npos);

  const std::string index = readFile(file("site/index.html"));
  // The index reaches a map by page name plus section anchor, so the anchors written in the pages
  // and the links written here must be changed together.
  EXPECT_NE(index.find("<a href=\"HEXKEEP.html#s1\">MAP01</a>"), std::string::npos);
  EXPECT_NE(index.find("&lt;B&gt;&amp;&#39;X.WAD"), std::string::npos);
  EXPECT_EQ(index.find("<B>"), std::string::npos);
  const std::string hostile = readFile(file("site/<B>&'X.html"));
  // The raw tag may appear nowhere in the page, script data included. The heading uses HTML
  // entities, while the embedded data writes < as a JSON escape and leaves > & and ' as they are.
  EXPECT_EQ(hostile.find("<B>"), std::string::npos);
  EXPECT_NE(hostile.find("<h1>&lt;B&gt;&amp;&#39;X.WAD</h1>"), std::string::npos);
  // The embedded data cannot close its script element.
  EXPECT_NE(hostile.find("\\u003cB>&'X.WAD"), std::string::npos);
}

// Looks at the top level of the folder only and skips pictures and the JSON lines. The set makes
// the comparison independent of the order in which the file system returns entries.
std::set<std::string> pagesIn(const std::string& folder) {
  std::set<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".html") pages.insert(entry.path().filename().string());
  }
  return pages;
}

// A WAD and a listed WAD are a page each; an archive or a folder one page of
// all its WADs, whose maps of one marker keep anchors of their own.
TEST_F(WebSiteRun, WritesOnePagePerFileWhateverItsKind) {
  const std::string keep = readFile(kSamples + "/HEXKEEP.WAD");
  const std::string small = readFile(kSamples + "/HEXSMALL.WAD");
  // The two WADs exist under these names only inside the archive, so the headings expected below
  // must come from its entry names.
  testing_support::writeZip(file("TWO.PK3"), {{"maps/a.wad", keep}, {"maps/b.wad", small}});
  std::filesystem::create_directories(file("maps/sub"));
  std::filesystem::copy_file(kSamples + "/HEXKEEP.WAD", file("maps/sub/ONE.WAD"));
  // The folder holds an archive as well as a subfolder, which puts three WADs on one page: two
  // from the archive and one from sub.
  std::filesystem::copy_file(file("TWO.PK3"), file("maps/TWO.PK3"));
  std::filesystem::create_directories(file("listed"));
  for (const char* name : {"SAMPLES.DIR", "HEXSAMPL.WAD", "HEXSMALL.WAD"}) {
    std::filesystem::copy_file(kSamples + "/" + name, file(std::string("listed/") + name));
  }
  // The arguments cover a plain WAD, an archive, a folder and a listing in one run, so page names
  // and numbering must hold across all four kinds.
  RunResult web = run({"-q", "-s", "6", "--web", "site", "HEXKEEP.WAD", "TWO.PK3", "maps/", "-l", "listed/SAMPLES.DIR"});
  ASSERT_EQ(web.status, 0) << web.err;
  // The whole set is compared, so an extra page fails as well as a missing one. A WAD's page drops
  // its extension, an archive keeps it, and the listing file gets no page of its own.
  EXPECT_EQ(pagesIn(file("site")),
            (std::set<std::string>{"index.html", "HEXKEEP.html", "TWO.PK3.html", "maps.html", "HEXSAMPL.html",
                                   "HEXSMALL.html"}));

  const std::string archive = readFile(file("site/TWO.PK3.html"));
  EXPECT_NE(archive.find("<h1>TWO.PK3</h1>"), std::string::npos);
  EXPECT_NE(archive.find("<section class=\"part\" id=\"w1\">\n<h2>maps/a.wad</h2>"), std::string::npos);
  EXPECT_NE(archive.find("<section class=\"part\" id=\"w2\">\n<h2>maps/b.wad</h2>"), std::string::npos);
  // Anchors restart in each part, but data-jsonl runs on across pages: HEXKEEP.WAD has 0, so the
  // archive's two maps have 1 and 2.
  EXPECT_NE(archive.find("<section class=\"map\" id=\"w1-s1\" data-jsonl=\"1\">"), std::string::npos);
  EXPECT_NE(archive.find("<section class=\"map\" id=\"w2-s1\" data-jsonl=\"2\">"), std::string::npos);
  // On a page with several parts a bare section anchor would be ambiguous, so each one must carry
  // its part's prefix.
  EXPECT_EQ(archive.find("id=\"s1\""), std::string::npos);
  const std::string folder = readFile(file("site/maps.html"));
  for (const char* part : {"<h2>TWO.PK3:maps/a.wad</h2>", "<h2>TWO.PK3:maps/b.wad</h2>", "<h2>sub/ONE.WAD</h2>"}) {
    EXPECT_NE(folder.find(part), std::string::npos) << part;
  }
  // In the folder's order: the archive sorts before sub/.
  EXPECT_LT(folder.find("TWO.PK3:maps/b.wad"), folder.find("sub/ONE.WAD"));

  const std::string index = readFile(file("site/index.html"));
  // The part number follows the order on the page: in maps.html the archive's WADs are w1 and w2,
  // so sub/ONE.WAD is linked as w3. Pages of a single WAD are linked without a part.
  for (const char* link : {"<a href=\"HEXKEEP.html#s1\">MAP01</a>", "<a href=\"TWO.PK3.html#w2-s1\">MAP01</a>",
                           "<a href=\"maps.html#w3-s1\">MAP01</a>", "<a href=\"HEXSMALL.html#s1\">MAP01</a>",
                           "<h2><a href=\"TWO.PK3.html\">TWO.PK3</a></h2>", "<h3><a href=\"TWO.PK3.html#w2\">maps/b.wad</a></h3>"}) {
    EXPECT_NE(index.find(link), std::string::npos) << link;
  }
  // A WAD's own page is as it was: no parts, anchors by section alone.
  const std::string own = readFile(file("site/HEXKEEP.html"));
  EXPECT_NE(own.find("<section class=\"map\" id=\"s1\" data-jsonl=\"0\">\n<h2>MAP01</h2>"), std::string::npos);
  EXPECT_EQ(own.find("class=\"part\""), std::string::npos);
}

TEST_F(WebSiteRun, AFolderThatCannotBeWrittenEndsTheRunBeforeAnyWad) {
  // A plain file already holds the site's name, so no folder can be made there whatever the user's
  // rights.
  testing_support::writeFile(file("taken"), "a file, not a folder");
  // The local variable hides the fixture's run() from its own initializer on, so the call needs
  // this->.
  RunResult run = this->run({"-q", "--web", "taken", "HEXKEEP.WAD"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("mapcensus: "), std::string::npos) << run.err;
  // The failed run must leave the file in the way untouched, neither replaced nor cut short.
  EXPECT_EQ(readFile(file("taken")), "a file, not a folder");
}

}  // namespace
