// MAPINFO texts read for titles and clusters: both forms, comments,
// includes, later definitions over earlier ones, and damage.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "mapinfo/mapinfo_reader.h"

namespace {

using mapinfo::MapInfoDamage;
using mapinfo::MapTitles;

// Titles are kept beside the damage because a damaged text still yields the maps read before it
// broke.
struct Read {
  MapTitles titles;
  std::optional<MapInfoDamage> damage;
};

// Only the given lumps can be included, matched by exact name; a name not among them returns
// nullopt, which is how the missing include is staged.
Read readText(const std::string& text, const std::map<std::string, std::string>& lumps = {}) {
  Read read;
  mapinfo::IncludeLookup include = [&](std::string_view name) -> std::optional<std::string> {
    auto found = lumps.find(std::string(name));
    if (found == lumps.end()) return std::nullopt;
    return found->second;
  };
  read.damage = mapinfo::readMapInfo(text, include, read.titles);
  return read;
}

std::string titleOf(const Read& read, const std::string& map) {
  auto found = read.titles.find(map);
  return found == read.titles.end() ? "<none>" : found->second.title;
}

// Gives nullopt both for an absent map and for a map without a cluster; titleOf tells the two
// apart.
std::optional<int> clusterOf(const Read& read, const std::string& map) {
  auto found = read.titles.find(map);
  return found == read.titles.end() ? std::nullopt : found->second.cluster;
}

// The entertext string opens on one line and closes two lines later, so the map 9 and cluster 7
// between its quotes are text. A bare number names the map by two digits: map 1 is MAP01.
TEST(MapInfoReaderTest, LineFormNumbersNamesClustersAndSkippedBlocks) {
  const Read read = readText(
      "; Hexen's own layout\r\n"
      "map 1 \"WINNOWING HALL\"\r\n"
      "warptrans 1\r\n"
      "cluster 1   // the first hub\r\n"
      "sky1 SKY2 0\r\n"
      "\r\n"
      "clusterdef 1\r\n"
      "entertext \"a text\r\n"
      "map 9 \"NOT A MAP\"\r\n"
      "cluster 7\"\r\n"
      "/* map 8 \"COMMENTED\"\r\n"
      "cluster 8 */\r\n"
      "map MAP02 \"SEVEN PORTALS\"\r\n"
      "cluster 2\r\n"
      "map 13 lookup HUSTR_13\r\n");
  EXPECT_FALSE(read.damage);
  EXPECT_EQ(titleOf(read, "MAP01"), "WINNOWING HALL");
  // Still 1: neither the 7 in the string nor the 8 in the comment may reach the last map read.
  EXPECT_EQ(clusterOf(read, "MAP01"), 1);
  EXPECT_EQ(titleOf(read, "MAP02"), "SEVEN PORTALS");
  EXPECT_EQ(clusterOf(read, "MAP02"), 2);
  // After lookup, the name of the string stands as the title; it is not resolved.
  EXPECT_EQ(titleOf(read, "MAP13"), "HUSTR_13");
  EXPECT_EQ(clusterOf(read, "MAP13"), std::nullopt);
  // Inside the clusterdef's string and the comment: no maps.
  EXPECT_EQ(titleOf(read, "MAP09"), "<none>");
  EXPECT_EQ(titleOf(read, "MAP08"), "<none>");
  EXPECT_EQ(read.titles.size(), 3u);
}

TEST(MapInfoReaderTest, BracedFormSkipsOtherBlocksAndReadsIncludes) {
  const Read read = readText(
      "gameinfo { titlemusic = \"X\" nested { cluster = 9 } }\n"
      "cluster 3 { exittext = \"map MAP05 \\\"no\\\" { cluster = 9 }\" }\n"
      "include \"MAPDEFS\"\n"
      "map map03 \"Guardian of Ice\" {\n"
      "  next = \"MAP04\"  /* cluster = 8 */\n"
      "  cluster = 3\n"
      "  intermission { cluster = 7 }\n"
      "}\n"
      "map MAP04 lookup \"GUARDIAN\" { cluster = 3 }\n",
      {{"MAPDEFS", "defaultmap { cluster = 5 }\nmap 3 \"Old title\" { cluster = 1 }\nmap 6 \"Sixth\" {}\n"}});
  EXPECT_FALSE(read.damage);
  // The later definition of MAP03 replaces the included one.
  EXPECT_EQ(titleOf(read, "MAP03"), "Guardian of Ice");
  // The 3 has to win over the 8 in a comment, the 7 in a nested block and the 1 of the included
  // definition.
  EXPECT_EQ(clusterOf(read, "MAP03"), 3);
  EXPECT_EQ(titleOf(read, "MAP04"), "GUARDIAN");
  EXPECT_EQ(clusterOf(read, "MAP04"), 3);
  EXPECT_EQ(titleOf(read, "MAP06"), "Sixth");
  // The cluster 5 of the defaultmap block is not handed on to maps that name none.
  EXPECT_EQ(clusterOf(read, "MAP06"), std::nullopt);
  // MAP05 stands only inside a string with escaped quotes; ending the string at the first of them
  // would expose it.
  EXPECT_EQ(titleOf(read, "MAP05"), "<none>");
}

TEST(MapInfoReaderTest, DamageKeepsWhatCameBefore) {
  struct Case {
    std::string text;
    std::string reason;
    int line;
  };
  const Case cases[] = {
      {"map 1 \"ONE\"\nmap 2 \"TWO\n", "UNTERMINATED STRING", 2},
      {"map 1 \"ONE\"\n/* open\n\n", "UNTERMINATED COMMENT", 2},
      {"map 1 \"ONE\"\nmap 2\ncluster 1\n", "MAP WITHOUT A TITLE", 2},
      {"map 1 \"ONE\" {\n}\nmap 2 \"TWO\" {\ncluster = 1\n", "BLOCK NOT CLOSED", 3},
      {"map 1 \"ONE\" { }\n}\n", "} WITHOUT {", 2},
      {"map 1 \"ONE\" { }\ninclude NOPE\n", "INCLUDE OF MISSING NOPE", 2},
      {"map 1 \"ONE\" { }\ninclude LOOP\n", "INCLUDE LOOP AT LOOP IN LOOP", 1},
      {"map 1 \"ONE\"\ncluster x\n", "CLUSTER WITHOUT A NUMBER", 2},
      {"map 1 \"ONE\" { }\nmap \"\" \"EMPTY\" { }\n", "MAP WITHOUT A NAME", 2},
  };
  for (const Case& c : cases) {
    // Each case is given LOOP, but only one includes it; NOPE stays missing.
    const Read read = readText(c.text, {{"LOOP", "include LOOP\n"}});
    ASSERT_TRUE(read.damage) << c.text;
    EXPECT_EQ(read.damage->reason, c.reason) << c.text;
    EXPECT_EQ(read.damage->line, c.line) << c.text;
    // MAP01 is complete before the damage in each case, so its title must survive.
    EXPECT_EQ(titleOf(read, "MAP01"), "ONE") << c.text;
  }
}

TEST(MapInfoReaderTest, IncludesNestAtMostEightDeep) {
  std::map<std::string, std::string> lumps;
  // Builds a chain from L1 to L9 in which each lump includes the next and L9 holds the map, nine
  // includes deep counting the one in the text.
  for (int depth = 1; depth <= 9; ++depth) {
    lumps["L" + std::to_string(depth)] = depth < 9 ? "include L" + std::to_string(depth + 1) + "\n" : "map 9 \"DEEP\"\n";
  }
  const Read deep = readText("include L1\n", lumps);
  ASSERT_TRUE(deep.damage);
  EXPECT_NE(deep.damage->reason.find("INCLUDES NESTED TOO DEEP"), std::string::npos);
  // L8 now holds the map itself and ends the chain at eight, the deepest that is accepted; L9 is
  // left over and not reached.
  lumps["L8"] = "map 9 \"DEEP\"\n";
  const Read eight = readText("include L1\n", lumps);
  EXPECT_FALSE(eight.damage);
  EXPECT_EQ(titleOf(eight, "MAP09"), "DEEP");
}

}  // namespace
