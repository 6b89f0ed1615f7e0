// MAPCENSUS's balance end to end: the lines after each section and FILE,
// titles and clusters from an archive's MAPINFO and its WADs' own lumps,
// hubs summed across the WADs of one archive, JSON and CSV against each
// other, --require and its exit statuses, and every output unchanged
// without --balance.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/map_records.h"
#include "tests/support/e2e_names.h"
#include "tools/udmf_conversion.h"
#include "tools/wad_builder.h"

namespace {

using testing_support::thing;
using wadbuilder::Thing;
using wadbuilder::WadBuilder;

// Every message line begins with the program's name.
const std::string kPrefix = "mapcensus: ";
const std::vector<std::string> kSingleLevel3 = {"-m", "s", "-c", "f", "-s", "2"};

std::vector<std::string> args(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

std::vector<std::string> lineList(const std::string& text) {
  std::vector<std::string> list;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) list.push_back(line);
  return list;
}

// HUB.PK3: a MAPINFO text at the root naming MAP01 and MAP02 in cluster 2
// and MAP03 in cluster 3; maps/a.wad holds MAP01 (an ettin, two crystal
// vials) and a MAPINFO lump that renames it; maps/b.wad holds MAP02 (a
// centaur, two blue manas) and MAP03 (an afrit). A MAPINFO text in a folder
// is no root text and is not read for titles.
class HubArchive {
 public:
  HubArchive() {
    std::string a = WadBuilder()
                        .add("MAPINFO", "map 1 \"OWN ONE\"\ncluster 2\n")
                        .addMap("MAP01", {thing(10030), thing(81), thing(81)}, {}, {})
                        .bytes();
    std::string b = WadBuilder()
                        .addMap("MAP02", {thing(107), thing(122), thing(122)}, {}, {})
                        .addMap("MAP03", {thing(10060)}, {}, {})
                        .bytes();
    testing_support::writeZip(dir_.file("HUB.PK3"),
                              {{"mapinfo.txt", "map 1 \"ARCHIVE ONE\"\ncluster 2\nmap 2 \"ARCHIVE TWO\"\ncluster 2\n"
                                               "map 3 \"THREE\"\ncluster 3\n"},
                               {"maps/a.wad", a},
                               {"maps/MAPINFO", "map 2 \"NOT READ\"\ncluster 9\n"},
                               {"maps/b.wad", b}});
  }
  RunResult run(const std::vector<std::string>& more) const {
    return runProgram(MAPCENSUS_PATH, dir_.path().string(), "", args(kSingleLevel3, more));
  }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
};

TEST(Balance, TextLinesFollowEachSectionAndTheFilesTotals) {
  HubArchive archive;
  RunResult result = archive.run({"--balance", "HUB.PK3"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::string map01 = "BALANCE LEVEL 3: 1 MONSTERS 175 HP; HEALTH 20 (8.75 HP EACH); MANA 0+0 (- HP EACH); ARMOR 0\n";
  const std::string totals =
      "HUB 2 (MAP01 MAP02)\n"
      "BALANCE LEVEL 3: 2 MONSTERS 375 HP; HEALTH 20 (18.75 HP EACH); MANA 30+0 (12.50 HP EACH); ARMOR 0\n"
      "HUB 3 (MAP03)\n"
      "BALANCE LEVEL 3: 1 MONSTERS 80 HP; HEALTH 0 (- HP EACH); MANA 0+0 (- HP EACH); ARMOR 0\n"
      "TOTAL (3 MAPS)\n"
      "BALANCE LEVEL 3: 3 MONSTERS 455 HP; HEALTH 20 (22.75 HP EACH); MANA 30+0 (15.17 HP EACH); ARMOR 0\n";
  EXPECT_NE(result.out.find(map01), std::string::npos) << result.out;
  ASSERT_GE(result.out.size(), totals.size());
  // The totals come once, after the last WAD of the archive.
  EXPECT_EQ(result.out.substr(result.out.size() - totals.size()), totals) << result.out;
  EXPECT_EQ(result.out.find("TOTAL ("), result.out.rfind("TOTAL ("));
}

TEST(Balance, CooperativeShareFollowsEachLevel) {
  TempDir dir;
  // An ettin, two blue manas, two axes of the fighter's, three quartz flasks.
  std::vector<Thing> things = {thing(10030), thing(122), thing(122), thing(8010), thing(8010),
                               thing(82),    thing(82),  thing(82)};
  WadBuilder().addMap("MAP01", things, {}, {}).writeTo(dir.file("COOP.WAD"));
  RunResult result = runProgram(MAPCENSUS_PATH, dir.path().string(), "",
                                {"--balance", "-m", "c", "-c", "fc", "--own", "f", "-s", "2", "COOP.WAD"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("BALANCE LEVEL 3: 1 MONSTERS 175 HP; HEALTH 75 (2.33 HP EACH); MANA 80+0 (2.19 HP EACH); "
                            "ARMOR 0\n"
                            "COOP LEVEL 3: 2 PLAYERS HEALTH 37.5 ARMOR 0.0 MANA 40.0 HP 87.5; 3 PLAYERS HEALTH 25.0 "
                            "ARMOR 0.0 MANA 35.0 HP 58.3; 4 PLAYERS HEALTH 18.8 ARMOR 0.0 MANA 32.5 HP 43.8\n"),
            std::string::npos)
      << result.out;
}

// A UDMF map gives the same lines as its binary form, at the same place:
// right after the things, before the exits.
TEST(Balance, UdmfMapsGetTheirLinesAfterTheThingsToo) {
  TempDir dir;
  const std::string binary = WadBuilder().addMap("MAP01", {thing(10030), thing(81)}, {}, {}).bytes();
  testing_support::writeFile(dir.file("BINARY.WAD"), binary);
  testing_support::writeFile(dir.file("UDMF.WAD"), wadbuilder::udmfWadOf(binary));
  RunResult udmf = runProgram(MAPCENSUS_PATH, dir.path().string(), "", args(kSingleLevel3, {"--balance", "UDMF.WAD"}));
  RunResult plain =
      runProgram(MAPCENSUS_PATH, dir.path().string(), "", args(kSingleLevel3, {"--balance", "BINARY.WAD"}));
  ASSERT_EQ(udmf.status, 0) << udmf.err;
  const std::string line = "BALANCE LEVEL 3: 1 MONSTERS 175 HP; HEALTH 10 (17.50 HP EACH); MANA 0+0 (- HP EACH); "
                           "ARMOR 0\nEXITS :";
  EXPECT_NE(udmf.out.find(line), std::string::npos) << udmf.out;
  EXPECT_NE(plain.out.find(line), std::string::npos) << plain.out;
}

TEST(Balance, JsonAndCsvCarryTheSameFigures) {
  HubArchive archive;
  RunResult json = archive.run({"--balance", "-f", "json", "HUB.PK3"});
  RunResult csv = archive.run({"--balance", "-f", "csv", "HUB.PK3"});
  ASSERT_EQ(json.status, 0) << json.err;
  ASSERT_EQ(csv.status, 0) << csv.err;

  using Json = nlohmann::ordered_json;
  std::vector<Json> objects;
  for (const std::string& line : lineList(json.out)) objects.push_back(Json::parse(line));
  ASSERT_EQ(objects.size(), 6u);  // three sections, two hubs, one total
  std::vector<std::string> kinds, titles;
  for (const Json& object : objects) {
    kinds.push_back(object["kind"]);
    EXPECT_EQ(object.begin().key(), "kind");
    if (object["kind"] == "section") titles.push_back(object["title"]);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"section", "section", "section", "hub", "hub", "total"}));
  // The WAD's own MAPINFO lump over the archive's text; the text in a folder is not read.
  EXPECT_EQ(titles, (std::vector<std::string>{"OWN ONE", "ARCHIVE TWO", "THREE"}));
  EXPECT_EQ(objects[3]["cluster"], 2);
  EXPECT_EQ(objects[3]["maps"], Json::parse(R"([{"wad":"HUB.PK3:maps/a.wad","marker":"MAP01"},)"
                                                      R"({"wad":"HUB.PK3:maps/b.wad","marker":"MAP02"}])"));
  EXPECT_EQ(objects[5]["file"], "HUB.PK3");
  EXPECT_EQ(objects[5]["balance"][0]["hp_per_mana"], 15.17);
  EXPECT_TRUE(objects[2]["balance"][0]["hp_per_health"].is_null());
  EXPECT_FALSE(objects[0]["balance"][0].contains("coop_share"));  // single mode

  std::vector<std::string> rows = lineList(csv.out);
  ASSERT_EQ(rows.size(), 7u);
  std::vector<std::string> header;
  std::map<std::string, size_t> column;
  auto cells = [](const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    if (!row.empty() && row.back() == ',') out.push_back("");
    return out;
  };
  header = cells(rows[0]);
  for (size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
  EXPECT_EQ(header.back(), "kind");
  for (size_t i = 0; i < objects.size(); ++i) {
    std::vector<std::string> row = cells(rows[i + 1]);
    ASSERT_EQ(row.size(), header.size()) << rows[i + 1];
    const Json& object = objects[i];
    const Json& level = object["balance"][0];
    EXPECT_EQ(row[column["kind"]], object["kind"].get<std::string>());
    EXPECT_EQ(row[column["level"]], std::to_string(level["level"].get<int>()));
    EXPECT_EQ(row[column["balance_monsters"]], std::to_string(level["monsters"].get<int>()));
    EXPECT_EQ(row[column["balance_monster_hp"]], std::to_string(level["monster_hp"].get<int>()));
    EXPECT_EQ(row[column["blue_mana"]], std::to_string(level["blue_mana"].get<int>()));
    EXPECT_EQ(row[column["hp_per_mana"]].empty(), level["hp_per_mana"].is_null());
    if (!level["hp_per_mana"].is_null()) {
      EXPECT_DOUBLE_EQ(std::stod(row[column["hp_per_mana"]]), level["hp_per_mana"].get<double>());
    }
    if (object["kind"] == "section") {
      EXPECT_EQ(row[column["title"]], object["title"].get<std::string>());
      EXPECT_EQ(row[column["health"]], std::to_string(object["skills"][0]["health"].get<int>()));
      EXPECT_EQ(row[column["group"]], "2");
    } else {
      EXPECT_EQ(row[column["file"]], "HUB.PK3");
      EXPECT_EQ(row[column["map"]], "");
      EXPECT_EQ(row[column["cluster"]], object.contains("cluster") ? std::to_string(object["cluster"].get<int>()) : "");
    }
  }
}

TEST(Balance, WithoutItEveryOutputStaysAsItWas) {
  HubArchive archive;
  RunResult plain = archive.run({"-o", "plain.txt", "HUB.PK3"});
  RunResult balanced = archive.run({"--balance", "-o", "balanced.txt", "HUB.PK3"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(balanced.status, 0) << balanced.err;
  EXPECT_EQ(readFile(archive.dir().file("plain.txt")), readFile(archive.dir().file("balanced.txt")));
  // Standard output is the same text with the balance lines put in.
  std::string without;
  for (const std::string& line : lineList(balanced.out)) {
    if (line.starts_with("BALANCE ") || line.starts_with("HUB ") || line.starts_with("TOTAL (")) continue;
    without += line + "\n";
  }
  EXPECT_EQ(without, plain.out);
  EXPECT_EQ(plain.out.find("BALANCE"), std::string::npos);
  // Rules alone check, and leave standard output as it was.
  RunResult checked = archive.run({"--require", "monsters < 9", "-f", "json", "HUB.PK3"});
  EXPECT_EQ(checked.out, archive.run({"-f", "json", "HUB.PK3"}).out);
  EXPECT_EQ(checked.out.find("\"kind\""), std::string::npos);
}

TEST(Balance, RequireChecksEveryScopeAndSetsTheExitStatus) {
  HubArchive archive;
  struct Case {
    std::vector<std::string> more;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"--require", "monsters <= 1", "--require", "total:monster_hp==455", "HUB.PK3"}, 0, ""},
      {{"--require", "monster_hp < 190", "--require", "hub: hp_per_health<18", "HUB.PK3"},
       3,
       kPrefix + "HUB.PK3:maps/b.wad: MAP02 LEVEL 3: monster_hp < 190 (200)\n" + kPrefix +
           "HUB.PK3: HUB 2 LEVEL 3: hub: hp_per_health<18 (18.75)\n" + kPrefix +
           "HUB.PK3: HUB 3 LEVEL 3: hub: hp_per_health<18 (-)\n"},
      // Maps without sectors have an empty REJECT.
      {{"--require", "ETT == 0", "--require", "reject_size > 99", "-q", "HUB.PK3"},
       3,
       kPrefix + "HUB.PK3:maps/a.wad: MAP01 GROUP 2: ETT == 0 (1)\n" + kPrefix +
           "HUB.PK3:maps/a.wad: MAP01: reject_size > 99 (0)\n" + kPrefix +
           "HUB.PK3:maps/b.wad: MAP02: reject_size > 99 (0)\n" + kPrefix +
           "HUB.PK3:maps/b.wad: MAP03: reject_size > 99 (0)\n"},
      // A damaged input wins over a rule not met.
      {{"--require", "monsters > 0", "--require", "total:monsters > 5", "-q", "HUB.PK3", "NOPE.WAD"},
       1,
       kPrefix + "HUB.PK3: TOTAL LEVEL 3: total:monsters > 5 (3)\n" + kPrefix +
           "NOPE.WAD: MISSPELLED OR MISSING FILE\n"},
      {{"--require", "monsters >> 1", "HUB.PK3"},
       2,
       kPrefix + "--require \"monsters >> 1\": takes FIELD OP NUMBER: a field of docs/balance.md, one of < <= > >= "
                 "== !=, an integer or a decimal\n"},
  };
  for (const Case& c : cases) {
    RunResult result = archive.run(c.more);
    EXPECT_EQ(result.status, c.status) << c.more[1];
    EXPECT_EQ(result.err, c.err) << c.more[1];
    if (c.status == 2) {
      EXPECT_EQ(result.out, "");
    }
  }
}

TEST(Balance, MapInfoLumpsIncludesAndDamage) {
  TempDir dir;
  WadBuilder()
      .add("MAPINFO", "map 1 \"LINE ONE\"\ncluster 1\nmap 2 \"LINE TWO\"\ncluster 1\n")
      .add("ZMAPINFO", "// braced\ninclude \"DEFS\"\n")
      .addMap("MAP01", {thing(10030)}, {}, {})
      .addMap("MAP02", {thing(10030)}, {}, {})
      .add("DEFS", "map MAP01 \"BRACED ONE\" { cluster = 4 }\n")
      .writeTo(dir.file("GOOD.WAD"));
  WadBuilder()
      .add("MAPINFO", "map 1 \"ONE\"\nmap 2 \"TWO\n")
      .addMap("MAP01", {thing(10030)}, {}, {})
      .addMap("MAP02", {thing(10030)}, {}, {})
      .writeTo(dir.file("BAD.WAD"));
  RunResult result = runProgram(MAPCENSUS_PATH, dir.path().string(), "",
                                args(kSingleLevel3, {"--balance", "-f", "json", "GOOD.WAD", "BAD.WAD"}));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, kPrefix + "BAD.WAD: DAMAGED MAPINFO -- UNTERMINATED STRING AT LINE 2\n");
  std::vector<std::string> titles;
  std::vector<std::string> hubs;
  for (const std::string& line : lineList(result.out)) {
    nlohmann::json object = nlohmann::json::parse(line);
    if (object["kind"] == "section") titles.push_back(object["title"].is_null() ? "null" : object["title"].get<std::string>() + "/" + object["cluster"].dump());
    if (object["kind"] == "hub") hubs.push_back(object["file"].get<std::string>() + " " + object["cluster"].dump());
  }
  // ZMAPINFO over MAPINFO, through its include, which lies after the maps.
  EXPECT_EQ(titles, (std::vector<std::string>{"BRACED ONE/4", "LINE TWO/1", "ONE/null", "null"}));
  EXPECT_EQ(hubs, (std::vector<std::string>{"GOOD.WAD 1", "GOOD.WAD 4"}));
}

}  // namespace

namespace {

TEST(Balance, TheIndexShowsEachPicturesLevelsAndItsHub) {
  HubArchive archive;
  RunResult result = archive.run({"-q", "--balance", "--pictures", "pics", "HUB.PK3"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string index = readFile(archive.dir().file("pics/index.html"));
  // MAP02's own level, then its hub's sums.
  EXPECT_NE(index.find("<tr><th>Level 3</th><td>1</td><td>200</td><td>0</td><td>-</td><td>30+0</td><td>6.67</td>"
                       "<td>0</td></tr>\n<tr><th colspan=\"8\">Hub 2, 2 maps</th></tr>\n"
                       "<tr><th>Level 3</th><td>2</td><td>375</td><td>20</td><td>18.75</td><td>30+0</td>"
                       "<td>12.50</td><td>0</td></tr>\n"),
            std::string::npos)
      << index;
  RunResult plain = archive.run({"-q", "--pictures", "plain", "HUB.PK3"});
  EXPECT_EQ(readFile(archive.dir().file("plain/index.html")).find("class=\"balance\""), std::string::npos);
}

}  // namespace

// The site's index and the archive's page show each FILE's hubs and total
// after its WADs, and a WAD of an archive has its hub's figures although the
// hub's last map lies in a later WAD.
TEST(Balance, TheSiteShowsTheHubsAndTotalOfEachFile) {
  HubArchive archive;
  RunResult result = archive.run({"-q", "--balance", "--web", "site", "HUB.PK3"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string index = readFile(archive.dir().file("site/index.html"));
  const size_t totals = index.find("<h3>Totals of HUB.PK3</h3>");
  ASSERT_NE(totals, std::string::npos) << index;
  EXPECT_LT(index.rfind("<section class=\"wad\">"), totals);
  const std::string hub2 = "<p>Hub 2: MAP01 MAP02</p>\n<div class=\"tables\">\n<div>\n<table>\n"
                           "<caption>Hub 2, level 3</caption>\n<tr><th scope=\"row\">Monsters</th><td>2</td></tr>\n"
                           "<tr><th scope=\"row\">Monster HP</th><td>375</td></tr>\n";
  EXPECT_NE(index.find(hub2, totals), std::string::npos) << index;
  EXPECT_NE(index.find("<p>Hub 3: MAP03</p>", totals), std::string::npos);
  const size_t total = index.find("<p>Total: 3 maps</p>", totals);
  ASSERT_NE(total, std::string::npos);
  EXPECT_NE(index.find("<tr><th scope=\"row\">HP per mana</th><td>15.17</td></tr>", total), std::string::npos);

  // The archive's one page: its first WAD's map has the hub's figures, and
  // the FILE's hubs and total follow the second WAD.
  const std::string page = readFile(archive.dir().file("site/HUB.PK3.html"));
  const size_t second = page.find("<section class=\"part\" id=\"w2\">\n<h2>maps/b.wad</h2>");
  ASSERT_NE(second, std::string::npos) << page;
  EXPECT_LT(page.find("<caption>Hub 2 (2 maps), level 3</caption>\n<tr><th scope=\"row\">Monsters</th><td>2</td>"),
            second);
  const size_t fileTotals = page.find("<h3>Totals of HUB.PK3</h3>", second);
  ASSERT_NE(fileTotals, std::string::npos);
  EXPECT_NE(page.find("<p>Total: 3 maps</p>", fileTotals), std::string::npos);
}

// Without --balance the index has no totals.
TEST(Balance, TheSiteHasNoTotalsWithoutBalance) {
  HubArchive archive;
  RunResult result = archive.run({"-q", "--web", "site", "HUB.PK3"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readFile(archive.dir().file("site/index.html")).find("Totals of"), std::string::npos);
}
