// MAPCENSUS --web end to end without a browser: the files of the site, its
// JSON lines against -f json, escaping, and the runs that cannot write it.
// The pages' behaviour is tested in a real browser (tests/browser).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"

namespace {

const std::string kSamples = SAMPLES_DIR;

class WebSiteRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"HEXSAMPL.WAD", "HEXKEEP.WAD"}) {
      std::filesystem::copy_file(kSamples + "/" + name, dir_.file(name));
    }
    // A name that is markup, as a file system allows.
    std::filesystem::copy_file(kSamples + "/HEXSMALL.WAD", dir_.file("<B>&'X.WAD"));
  }
  RunResult run(const std::vector<std::string>& args) { return runProgram(MAPCENSUS_PATH, dir_.path().string(), "", args); }
  std::string file(const std::string& name) const { return dir_.file(name); }

  TempDir dir_;
};

TEST_F(WebSiteRun, WritesAPagePerWadTheIndexThePicturesAndTheJsonLinesOfTheRun) {
  const std::vector<std::string> census = {"-m", "c", "-c", "fc", "-s", "6", "HEXSAMPL.WAD", "HEXKEEP.WAD", "<B>&'X.WAD"};
  std::vector<std::string> args = {"-q", "--web", "site", "--picture-format", "png"};
  args.insert(args.end(), census.begin(), census.end());
  RunResult web = run(args);
  ASSERT_EQ(web.status, 0) << web.err;
  EXPECT_EQ(web.out, "");

  std::vector<std::string> json = {"-f", "json"};
  json.insert(json.end(), census.begin(), census.end());
  RunResult plain = run(json);
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(readFile(file("site/census.jsonl")), plain.out);

  for (const char* name : {"index.html", "HEXSAMPL.html", "HEXKEEP.html", "<B>&'X.html", "HEXKEEP-MAP01-SKILL1.png",
                           "HEXKEEP-MAP01-SKILL3.png", "HEXSAMPL-E1M1-SKILL3.png"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(file(std::string("site/") + name))) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(file("site/HEXKEEP-MAP01-SKILL2.png")));

  const std::string page = readFile(file("site/HEXKEEP.html"));
  // Both groups' pictures and switch buttons, nothing fetched from elsewhere.
  EXPECT_NE(page.find("<img src=\"HEXKEEP-MAP01-SKILL1.png\""), std::string::npos);
  EXPECT_NE(page.find("<img src=\"HEXKEEP-MAP01-SKILL3.png\""), std::string::npos);
  EXPECT_NE(page.find("<button type=\"button\" data-group=\"3\">"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos);
  EXPECT_EQ(page.find(" src=\"/"), std::string::npos);

  const std::string index = readFile(file("site/index.html"));
  EXPECT_NE(index.find("<a href=\"HEXKEEP.html#s1\">MAP01</a>"), std::string::npos);
  EXPECT_NE(index.find("&lt;B&gt;&amp;&#39;X.WAD"), std::string::npos);
  EXPECT_EQ(index.find("<B>"), std::string::npos);
  const std::string hostile = readFile(file("site/<B>&'X.html"));
  EXPECT_EQ(hostile.find("<B>"), std::string::npos);
  EXPECT_NE(hostile.find("<h1>&lt;B&gt;&amp;&#39;X.WAD</h1>"), std::string::npos);
  // The embedded data cannot close its script element.
  EXPECT_NE(hostile.find("\\u003cB>&'X.WAD"), std::string::npos);
}

TEST_F(WebSiteRun, AFolderThatCannotBeWrittenEndsTheRunBeforeAnyWad) {
  testing_support::writeFile(file("taken"), "a file, not a folder");
  RunResult run = this->run({"-q", "--web", "taken", "HEXKEEP.WAD"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("mapcensus: "), std::string::npos) << run.err;
  EXPECT_EQ(readFile(file("taken")), "a file, not a folder");
}

}  // namespace
