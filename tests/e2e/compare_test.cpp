// mapcensus --compare and --textconv run whole: two revisions of a generated
// WAD against hand-written changes, the exit statuses, archives, and git diff
// through the textconv.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e_names.h"
#include "tests/support/map_records.h"
#include "tools/udmf_conversion.h"
#include "tools/wad_builder.h"

namespace {

using testing_support::kEverywhere;
using testing_support::line;
using testing_support::sector;
using wadbuilder::Linedef;
using wadbuilder::Thing;
using wadbuilder::WadBuilder;

// The path of the built program comes from the build as a macro, so the tests run the real
// executable instead of linking its code.
const std::string kProgram = MAPCENSUS_PATH;
const std::string kName = "mapcensus";

// In the expected texts these types count as ETT, AFR, CRV and QFL. A vial gives 10 health and a
// flask 25, which is why swapping one for the other reads HEALTH 10 -> 25.
constexpr uint16_t kEttin = 10030, kAfrit = 10060, kVial = 81, kFlask = 82, kStart = 1;
// The two values differ in the low three bits alone, 1 against 4, and those bits hold the skills.
// Going from one to the other takes a thing out of SKILL 1 and puts it into SKILL 3, with SKILL 2
// untouched.
constexpr uint16_t kSkill1Only = 0x07E1, kSkill3Only = 0x07E4;
constexpr uint8_t kExit = 74;

// Position matters to the comparison: a thing of the same type at another place counts as one
// removed and one added, so tests that expect no change must keep the coordinates equal.
Thing at(uint16_t type, int16_t x, int16_t y, uint16_t flags = kEverywhere) {
  Thing thing = testing_support::thing(type, flags);
  thing.x = x;
  thing.y = y;
  return thing;
}

// Takes the record by value and sets only its two vertices, so the special and key given through
// line() stay as they were.
Linedef between(uint16_t v1, uint16_t v2, Linedef record = line(0)) {
  record.v1 = v1;
  record.v2 = v2;
  return record;
}

// MAP01's things: one ettin moves, an afrit moves to another skill, a vial
// goes and a flask comes; a locked door's key and a line's special change.
// MAP02 goes, MAP04 comes; MAP03's second THINGS lump gains a vial.
// `ambush`: the first ettin waits in ambush, with a tid and facing another
// way, which changes nothing a player meets. `secondThings`: MAP03 has its
// second THINGS lump.
std::string revision(bool newer, bool ambush = false, bool secondThings = true) {
  // The ambush bit, the tid and the angle are the only differences that `ambush` makes. The
  // comparison must ignore them, so revision(false, true) has other bytes than revision(false) but
  // no reported change.
  Thing waiting = at(kEttin, 0, 0, ambush ? kEverywhere | 0x0008 : kEverywhere);
  if (ambush) waiting.tid = 7, waiting.angle = 90;
  // Three things differ between the revisions: the ettin at x 64 or 128, the afrit's skill bits,
  // and the vial or flask. Each counts once as added and once as removed, giving 3 THINGS ADDED, 3
  // REMOVED. The moved ettin leaves the ETT count at 2, so no skill line names it.
  std::vector<Thing> map01 = {at(kStart, 0, -64), waiting, at(kEttin, newer ? 128 : 64, 0),
                              at(kAfrit, 32, 32, newer ? kSkill3Only : kSkill1Only)};
  map01.push_back(newer ? at(kFlask, 96, 96) : at(kVial, 0, 64));
  // Two of the four lines change. The second gains the exit special, so EXITS goes 0 -> 1, and the
  // third keeps special 13 but takes key 3 in place of key 1, which the report shows as S -> A.
  std::vector<Linedef> lines01 = {between(0, 1), between(1, 2, line(newer ? kExit : 0)),
                                  between(2, 3, line(13, newer ? 3 : 1)), between(3, 0)};
  // Two vials give HEALTH 20 and the third makes it 30, the figures expected for MAP03 SECTION 2.
  std::vector<Thing> vials = {at(kVial, 0, 0), at(kVial, 16, 0)};
  if (newer) vials.push_back(at(kVial, 32, 0));
  WadBuilder wad;
  wad.addMap("MAP01", map01, lines01, {sector(0)});
  if (!newer) wad.addMap("MAP02", {at(kEttin, 0, 0)}, {between(0, 1)}, {sector(0)});
  wad.addMap("MAP03", {at(kEttin, 0, 0)}, {between(0, 1)}, {sector(0)});
  // Must come straight after MAP03 and before MAP04, because a loose THINGS lump is counted as a
  // further section of the map it follows.
  if (secondThings) wad.add("THINGS", wadbuilder::thingsLump(vials));
  if (newer) wad.addMap("MAP04", {at(kEttin, 0, 0)}, {between(0, 1)}, {sector(0)});
  return wad.bytes();
}

// The order is part of what is tested: skill lines first, then values of the whole map, then the
// layout counts, map by map, with the totals last. MAP03's first section is the same in both
// revisions and so has no line. Other tests cut or prefix this text, so a change here reaches them
// too.
const std::string kChangesText =
    "MAP01 SKILL 1: AFR 1 -> 0 (-1), CRV 1 -> 0 (-1), QFL 0 -> 1 (+1), HEALTH 10 -> 25 (+15)\n"
    "MAP01 SKILL 2: CRV 1 -> 0 (-1), QFL 0 -> 1 (+1), HEALTH 10 -> 25 (+15)\n"
    "MAP01 SKILL 3: AFR 0 -> 1 (+1), CRV 1 -> 0 (-1), QFL 0 -> 1 (+1), HEALTH 10 -> 25 (+15)\n"
    "MAP01: EXITS 0 -> 1 (+1), LOCKED DOORS S -> A\n"
    "MAP01: 3 THINGS ADDED, 3 REMOVED, 2 LINES CHANGED\n"
    "MAP02: REMOVED\n"
    "MAP03 SECTION 2 SKILL 1: CRV 2 -> 3 (+1), HEALTH 20 -> 30 (+10)\n"
    "MAP03 SECTION 2 SKILL 2: CRV 2 -> 3 (+1), HEALTH 20 -> 30 (+10)\n"
    "MAP03 SECTION 2 SKILL 3: CRV 2 -> 3 (+1), HEALTH 20 -> 30 (+10)\n"
    "MAP03 SECTION 2: 1 THINGS ADDED, 0 REMOVED, 0 LINES CHANGED\n"
    "MAP04: ADDED\n"
    "2 MAPS CHANGED, 1 ADDED, 1 REMOVED\n";

// Each line of the text above prefixed with the WAD's path inside an archive.
std::string withWad(const std::string& wad, const std::string& text) {
  std::string out;
  size_t start = 0;
  // Steps from one newline to the next. Text after the last newline would be dropped, so the input
  // has to end with one.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    // The + 1 keeps the newline in the piece. The totals line covers the whole archive and so gets
    // no path in front.
    std::string line = text.substr(start, end - start + 1);
    out += line.find("MAPS CHANGED") == std::string::npos ? wad + " " + line : line;
  }
  return out;
}

// Googletest builds a new fixture for each test, so each starts with its own directory holding
// just the two revisions, and files one test writes are not seen by another.
class CompareTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(dir.file("OLD.WAD"), revision(false));
    writeFile(dir.file("newer.wad"), revision(true));
  }
  // Hands the temporary directory to the program's run, so the tests can name files relative to it
  // and the expected messages hold bare names, not paths that change from run to run.
  RunResult run(const std::vector<std::string>& args) { return runProgram(kProgram, dir.path().string(), "", args); }

  TempDir dir;
};

// The two files share no name, yet their maps are paired: with one WAD on each side the name plays
// no part in the matching. Status 1 means that something differs.
TEST_F(CompareTest, TextListsEveryChangeOfSingleWadsOfDifferentNames) {
  RunResult result = run({"--compare", "OLD.WAD", "newer.wad"});
  EXPECT_EQ(result.out, kChangesText);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 1);
}

TEST_F(CompareTest, JsonAndCsvHoldOneRecordPerChange) {
  // With -s 3 the afrit reads 0 -> 1 and the other skills are left out. Values of the whole
  // section have a null group. A removed map is recorded under OLD's file name, as it exists only
  // there, while the other records name the new file.
  RunResult json = run({"--compare", "OLD.WAD", "newer.wad", "-s", "3", "-f", "json"});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out,
            R"({"kind":"change","wad":"newer.wad","marker":"MAP01","section":1,"group":3,"level":null,"field":"AFR","old":0,"new":1})"
            "\n"
            R"({"kind":"change","wad":"newer.wad","marker":"MAP01","section":1,"group":3,"level":null,"field":"CRV","old":1,"new":0})"
            "\n"
            R"({"kind":"change","wad":"newer.wad","marker":"MAP01","section":1,"group":3,"level":null,"field":"QFL","old":0,"new":1})"
            "\n"
            R"({"kind":"change","wad":"newer.wad","marker":"MAP01","section":1,"group":3,"level":null,"field":"health","old":10,"new":25})"
            "\n"
            R"({"kind":"change","wad":"newer.wad","marker":"MAP01","section":1,"group":null,"level":null,"field":"exits","old":0,"new":1})"
            "\n"
            R"({"kind":"change","wad":"newer.wad","marker":"MAP01","section":1,"group":null,"level":null,"field":"locked_door_keys","old":"S","new":"A"})"
            "\n"
            R"({"kind":"layout","wad":"newer.wad","marker":"MAP01","section":1,"things_added":3,"things_removed":3,"lines_changed":2})"
            "\n"
            R"({"kind":"removed","wad":"OLD.WAD","marker":"MAP02","section":1})"
            "\n"
            R"({"kind":"change","wad":"newer.wad","marker":"MAP03","section":2,"group":3,"level":null,"field":"CRV","old":2,"new":3})"
            "\n"
            R"({"kind":"change","wad":"newer.wad","marker":"MAP03","section":2,"group":3,"level":null,"field":"health","old":20,"new":30})"
            "\n"
            R"({"kind":"layout","wad":"newer.wad","marker":"MAP03","section":2,"things_added":1,"things_removed":0,"lines_changed":0})"
            "\n"
            R"({"kind":"added","wad":"newer.wad","marker":"MAP04","section":1})"
            "\n");

  // Each row has the header's twelve columns, with those that don't apply left empty: a change row
  // ends in three empty fields, and a layout row fills only those three after its section. In
  // skill 1 the afrit goes the other way, 1 -> 0.
  RunResult csv = run({"--compare", "OLD.WAD", "newer.wad", "-s", "1", "-f", "csv"});
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(csv.out,
            "kind,wad,marker,section,group,level,field,old,new,things_added,things_removed,lines_changed\n"
            "change,newer.wad,MAP01,1,1,,AFR,1,0,,,\n"
            "change,newer.wad,MAP01,1,1,,CRV,1,0,,,\n"
            "change,newer.wad,MAP01,1,1,,QFL,0,1,,,\n"
            "change,newer.wad,MAP01,1,1,,health,10,25,,,\n"
            "change,newer.wad,MAP01,1,,,exits,0,1,,,\n"
            "change,newer.wad,MAP01,1,,,locked_door_keys,S,A,,,\n"
            "layout,newer.wad,MAP01,1,,,,,,3,3,2\n"
            "removed,OLD.WAD,MAP02,1,,,,,,,,\n"
            "change,newer.wad,MAP03,2,1,,CRV,2,3,,,\n"
            "change,newer.wad,MAP03,2,1,,health,20,30,,,\n"
            "layout,newer.wad,MAP03,2,,,,,,1,0,0\n"
            "added,newer.wad,MAP04,1,,,,,,,,\n");
}

// Status 0 means no difference, 1 a difference, 2 a wrong command line or unreadable file, and 3 a
// broken --require rule. When several apply, 2 wins over 3 and 3 over 1.
TEST_F(CompareTest, ExitStatusSaysWhetherAnythingDiffersOrWentWrong) {
  // Built with the ambush changes, so status 0 for this file shows that the maps' contents are
  // compared and not their bytes.
  writeFile(dir.file("SAME.WAD"), revision(false, true));
  // Five bytes: the right magic, but less than the twelve bytes of a WAD header, so the file is
  // taken for a WAD and then reported as damaged. notes.txt below has no known magic and gets
  // another message.
  writeFile(dir.file("BROKEN.WAD"), "PWAD\x05");
  writeFile(dir.file("notes.txt"), "not a map\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  // In skill 3 newer.wad has two ettins and the afrit, so `monsters < 3` fails with 3, once each
  // for levels 4 and 5. OLD.WAD has only the two ettins there, so with the files swapped the rule
  // holds and the status falls back to 1. A missing OLD does not stop the rules from being checked
  // on NEW. Messages give the long option name even where the short one was typed, as with -o and
  // -m.
  const std::vector<Case> cases = {
      {{"--compare", "OLD.WAD", "SAME.WAD"}, 0, "0 MAPS CHANGED, 0 ADDED, 0 REMOVED\n", ""},
      {{"--compare", "OLD.WAD", "newer.wad", "-q"}, 1, "", ""},
      {{"--compare", "OLD.WAD", "MISSING.WAD"}, 2, "", kName + ": MISSING.WAD: MISSPELLED OR MISSING FILE\n"},
      {{"--compare", "BROKEN.WAD", "OLD.WAD"}, 2, "", kName + ": BROKEN.WAD: DAMAGED FILE -- TOO SHORT FOR A WAD HEADER\n"},
      {{"--compare", "OLD.WAD"}, 2, "", kName + ": --compare: takes two files, OLD and NEW (try --help)\n"},
      {{"--compare", "OLD.WAD", "notes.txt"}, 2, "", kName + ": notes.txt: not a WAD or a PK3/ZIP archive\n"},
      {{"--compare", "OLD.WAD", "newer.wad", "SAME.WAD"}, 2, "",
       kName + ": FILE \"SAME.WAD\": not with --compare, which names its own files (try --help)\n"},
      {{"--compare", "OLD.WAD", "newer.wad", "-o", "report.txt"}, 2, "",
       kName + ": --report: not with --compare, which names its own files (try --help)\n"},
      {{"--compare", "OLD.WAD", "newer.wad", "--textconv", "SAME.WAD"}, 2, "",
       kName + ": --compare and --textconv: one or the other (try --help)\n"},
      {{"--compare", "OLD.WAD", "newer.wad", "--web", "site"}, 2, "",
       kName + ": --web: not with --compare, which names its own files (try --help)\n"},
      {{"--compare", "OLD.WAD", "newer.wad", "--pictures", "notes.txt/pics"}, 2, "",
       kName + ": cannot make notes.txt/pics: Not a directory\n"},
      {{"--textconv", "OLD.WAD", "--pictures", "pics"}, 2, "",
       kName + ": --pictures: not with --textconv, which writes the census's counts alone (try --help)\n"},
      // --require: its rules checked on NEW alone; 3 over 1, 2 over 3.
      {{"--compare", "OLD.WAD", "SAME.WAD", "-q", "--require", "ETT < 9"}, 0, "", ""},
      {{"--compare", "OLD.WAD", "newer.wad", "-q", "-s", "3", "--require", "monsters < 3"}, 3, "",
       kName + ": NEWER.WAD: MAP01 LEVEL 4: monsters < 3 (3)\n" + kName + ": NEWER.WAD: MAP01 LEVEL 5: monsters < 3 (3)\n"},
      {{"--compare", "newer.wad", "OLD.WAD", "-q", "-s", "3", "--require", "monsters < 3"}, 1, "", ""},
      {{"--compare", "MISSING.WAD", "newer.wad", "-s", "3", "--require", "monsters < 3"}, 2, "",
       kName + ": MISSING.WAD: MISSPELLED OR MISSING FILE\n" + kName + ": NEWER.WAD: MAP01 LEVEL 4: monsters < 3 (3)\n" +
           kName + ": NEWER.WAD: MAP01 LEVEL 5: monsters < 3 (3)\n"},
      {{"--textconv", "OLD.WAD", "--balance"}, 2, "",
       kName + ": --balance: not with --textconv, which writes the census's counts alone (try --help)\n"},
      {{"--textconv", "OLD.WAD", "-m", "dm"}, 2, "",
       kName + ": --mode: not with --textconv, which writes every mode, class and skill one way (try --help)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    RunResult result = run(c.args);
    // EXPECT and not ASSERT, so one failing case does not keep the rest of the table from running.
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

// MAPINFO's title and cluster, the things of unknown types, and with
// --balance each level's figures.
TEST_F(CompareTest, TitlesUnknownTypesAndBalanceFiguresAreCompared) {
  // One map in two forms. The newer adds an ettin and a thing of type 20000, which the census does
  // not know, and changes both the title and the cluster in MAPINFO.
  auto hall = [](bool newer) {
    std::vector<Thing> things = {at(kStart, 0, -64), at(kEttin, 0, 0)};
    if (newer) things.insert(things.end(), {at(kEttin, 64, 0), at(20000, 32, 32)});
    return WadBuilder()
        .addMap("MAP01", things, {between(0, 1)}, {sector(0)})
        .add("MAPINFO", newer ? "map 1 \"NEW HALL\"\ncluster 2\n" : "map 1 \"OLD HALL\"\ncluster 1\n")
        .bytes();
  };
  writeFile(dir.file("a.wad"), hall(false));
  writeFile(dir.file("b.wad"), hall(true));
  // The unknown thing gets a count of its own in the skill line, and it is also one of the 2
  // THINGS ADDED.
  const std::string plain =
      "MAP01 SKILL 3: ETT 1 -> 2 (+1), UNKNOWN TYPES 0 -> 1 (+1)\n"
      "MAP01: TITLE OLD HALL -> NEW HALL, CLUSTER 1 -> 2\n"
      "MAP01: 2 THINGS ADDED, 0 REMOVED, 0 LINES CHANGED\n"
      "1 MAPS CHANGED, 0 ADDED, 0 REMOVED\n";
  RunResult text = run({"--compare", "a.wad", "b.wad", "-s", "3"});
  EXPECT_EQ(text.out, plain);
  EXPECT_EQ(text.status, 1);

  // Skill 3 covers levels 4 and 5, so --balance adds a line for each, between the skill's line and
  // the map's own. One ettin is 175 hit points and two are 350.
  RunResult balanced = run({"--compare", "a.wad", "b.wad", "-s", "3", "--balance"});
  EXPECT_EQ(balanced.out, "MAP01 SKILL 3: ETT 1 -> 2 (+1), UNKNOWN TYPES 0 -> 1 (+1)\n"
                          "MAP01 LEVEL 4: MONSTERS 1 -> 2 (+1), MONSTER_HP 175 -> 350 (+175)\n"
                          "MAP01 LEVEL 5: MONSTERS 1 -> 2 (+1), MONSTER_HP 175 -> 350 (+175)\n"
                          "MAP01: TITLE OLD HALL -> NEW HALL, CLUSTER 1 -> 2\n"
                          "MAP01: 2 THINGS ADDED, 0 REMOVED, 0 LINES CHANGED\n"
                          "1 MAPS CHANGED, 0 ADDED, 0 REMOVED\n");
  EXPECT_EQ(balanced.err, "");

  // Only some records are looked for here. The newline added to each makes sure that the record
  // ends where it should. A balance record has its level set and its group null, the reverse of a
  // skill's count.
  RunResult json = run({"--compare", "a.wad", "b.wad", "-s", "3", "--balance", "-f", "json"});
  for (const char* record :
       {R"({"kind":"change","wad":"b.wad","marker":"MAP01","section":1,"group":3,"level":null,"field":"unknown_types","old":0,"new":1})",
        R"({"kind":"change","wad":"b.wad","marker":"MAP01","section":1,"group":null,"level":4,"field":"monster_hp","old":175,"new":350})",
        R"({"kind":"change","wad":"b.wad","marker":"MAP01","section":1,"group":null,"level":null,"field":"title","old":"OLD HALL","new":"NEW HALL"})",
        R"({"kind":"change","wad":"b.wad","marker":"MAP01","section":1,"group":null,"level":null,"field":"cluster","old":1,"new":2})"}) {
    EXPECT_NE(json.out.find(std::string(record) + "\n"), std::string::npos) << record << "\n" << json.out;
  }
  RunResult csv = run({"--compare", "a.wad", "b.wad", "-s", "3", "--balance", "-f", "csv"});
  // The newlines at both ends make this match a whole row. Its group is empty and its level is 5.
  EXPECT_NE(csv.out.find("\nchange,b.wad,MAP01,1,,5,monsters,1,2,,,\n"), std::string::npos) << csv.out;
}

// A set, because the order in which a directory is read is not specified. Comparing the whole set
// also catches files that should not have been written.
std::set<std::string> filesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The marks of each SVG, read back by an XML parser: rings of things added,
// hollow symbols of things removed, segments of lines changed and removed
// (the legend's swatch of each among them), and the legend's words.
const char* const kSvgMarks = R"(import sys, xml.etree.ElementTree as tree
svg = '{http://www.w3.org/2000/svg}'
for name in sys.argv[1:]:
    root = tree.parse(name).getroot()
    rings = sum(1 for c in root.iter(svg + 'circle') if c.get('stroke') == '#8ce600')
    hollow = sum(1 for u in root.iter(svg + 'use') if u.get('fill') == 'none' and u.get('stroke') == '#ff00ff')
    grey = sum(1 for u in root.iter(svg + 'use') if u.get('fill') == '#cdcdcd')
    changed = sum(p.get('d').count('M') for p in root.iter(svg + 'path') if p.get('stroke') == '#00e1ff')
    removed = sum(p.get('d').count('M') for p in root.iter(svg + 'path')
                  if p.get('stroke') == '#ff00ff' and p.get('stroke-dasharray'))
    words = [t.text for t in root.iter(svg + 'text') if t.text and t.text.split(':')[0] in ('Added', 'Removed', 'New map')]
    print(name, rings, hollow, grey, changed, removed, '|'.join(words))
)";

TEST_F(CompareTest, PicturesMarkWhatChangedAndTheIndexListsTheChangedMapsWithTheirLines) {
  const std::string python = PYTHON3_PATH;
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  // The same comparison without pictures is the reference: drawing must not change the printed
  // text. Its lines are also looked up in the index further down.
  RunResult text = run({"--compare", "OLD.WAD", "newer.wad", "-s", "3"});
  RunResult drawn = run({"--compare", "OLD.WAD", "newer.wad", "-s", "3", "--pictures", "pics"});
  EXPECT_EQ(drawn.status, 1);
  EXPECT_EQ(drawn.err, "");
  EXPECT_EQ(drawn.out, text.out);

  // MAP01 in skill 3: an ettin, the afrit and the flask come, an ettin and
  // the vial go (the afrit of skill 1 is not in skill 3), two lines change.
  // MAP03's second section gains a vial; MAP04 is new; MAP02 has no picture.
  const std::vector<std::string> pictures = {"newer-MAP01-SKILL3.svg", "newer-MAP03_SECTION_2-SKILL3.svg",
                                             "newer-MAP04-SKILL3.svg"};
  std::set<std::string> files(pictures.begin(), pictures.end());
  files.insert("index.html");
  EXPECT_EQ(filesIn(dir.file("pics")), files);
  writeFile(dir.file("marks.py"), kSvgMarks);
  std::vector<std::string> args = {"marks.py"};
  for (const std::string& picture : pictures) args.push_back("pics/" + picture);
  RunResult marks = runProgram(python, dir.path().string(), "", args);
  ASSERT_EQ(marks.status, 0) << marks.err;
  // After the name come rings, hollow, grey, changed and removed, with one swatch in each count
  // where the legend shows that mark. MAP01 has 3 + 1 rings, 2 + 1 hollow symbols, 2 + 1 grey ones
  // for the start and the ettin that stay, and 2 + 1 changed lines; its 1 removed line is the
  // swatch alone. MAP04 is new, so its legend has no swatch but the ring.
  EXPECT_EQ(marks.out,
            "pics/newer-MAP01-SKILL3.svg 4 3 3 3 1 Added: 3 things|Removed: 2 things\n"
            "pics/newer-MAP03_SECTION_2-SKILL3.svg 2 1 3 1 1 Added: 1 thing|Removed: 0 things\n"
            "pics/newer-MAP04-SKILL3.svg 2 0 0 0 0 New map: 1 thing\n");

  // Only the changed maps, each with the text's lines, then its pictures.
  const std::string index = readFile(dir.file("pics/index.html"));
  std::vector<std::string> shown;
  // Here `at` is an offset that hides the helper of that name. Moving on by 4, the length of the
  // tag, keeps the search from finding the same heading again.
  for (size_t at = 0; (at = index.find("<h2>", at)) != std::string::npos; at += 4) {
    shown.push_back(index.substr(at + 4, index.find("</h2>", at) - at - 4));
  }
  // MAP02 has a heading although it has no picture, since its removal is still a change.
  EXPECT_EQ(shown, (std::vector<std::string>{"MAP01", "MAP02", "MAP03 SECTION 2", "MAP04"}));
  size_t last = 0;
  std::istringstream lines(text.out);
  for (std::string line; std::getline(lines, line);) {
    // The index is HTML, so the arrow's > is escaped there. The loop ends because the replacement
    // no longer contains the arrow.
    for (size_t arrow; (arrow = line.find("->")) != std::string::npos;) line.replace(arrow, 2, "-&gt;");
    // The totals line is not a list item in the index, so it is looked for bare.
    const std::string item = line.find("MAPS CHANGED") == std::string::npos ? "<li>" + line + "</li>" : line;
    const size_t at = index.find(item);
    ASSERT_NE(at, std::string::npos) << line;
    // Each line must be found further on than the one before, so the index keeps the order of the
    // text as well as its content.
    EXPECT_GT(at, last) << line;
    last = at;
  }
  for (const std::string& picture : pictures) {
    // The source is the bare file name because the index stands in the same folder as the
    // pictures.
    EXPECT_NE(index.find("<img src=\"" + picture + "\""), std::string::npos) << picture;
  }

  // PNG alike, from cairo; nothing changed gives an index of no map.
  RunResult png = run({"--compare", "OLD.WAD", "newer.wad", "-s", "3", "--pictures", "png", "--picture-format", "png"});
  EXPECT_EQ(png.status, 1) << png.err;
  const std::string picture = readFile(dir.file("png/newer-MAP01-SKILL3.png"));
  // The checks below read up to byte 24: the 8-byte signature, the chunk's length and type of 4
  // bytes each, then width and height, also 4 each with the high byte first. 0x04B0 is 1200 and
  // 0x0384 is 900. The expected strings are built with a length because a plain literal would stop
  // at its first zero byte.
  ASSERT_GT(picture.size(), 24u);
  EXPECT_EQ(picture.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // 1200 by 900, as every picture.
  EXPECT_EQ(picture.substr(12, 12), std::string("IHDR\0\0\x04\xB0\0\0\x03\x84", 12));
  writeFile(dir.file("SAME.WAD"), revision(false, true));
  RunResult same = run({"--compare", "OLD.WAD", "SAME.WAD", "--pictures", "same"});
  EXPECT_EQ(same.status, 0) << same.err;
  // Even with nothing to draw the folder and its index are made, so a link to the index works
  // after any successful run.
  EXPECT_EQ(filesIn(dir.file("same")), std::set<std::string>{"index.html"});
  EXPECT_NE(readFile(dir.file("same/index.html")).find("No map changed."), std::string::npos);
}

TEST_F(CompareTest, ArchivesAreMatchedByTheWadsPathInside) {
  const std::string oldWad = readFile(dir.file("OLD.WAD")), newWad = readFile(dir.file("newer.wad"));
  const std::string same = WadBuilder().addMap("MAP01", {at(kEttin, 0, 0)}, {between(0, 1)}, {sector(0)}).bytes();
  // gone.wad has the same bytes as same.wad, yet it must be reported as removed, since WADs are
  // paired by path and not by content. The new archive also lists its entries in another order,
  // and the report follows that order.
  writeZip(dir.file("old.pk3"), {{"maps/x.wad", oldWad}, {"maps/same.wad", same}, {"maps/gone.wad", same}});
  writeZip(dir.file("new.pk3"), {{"maps/same.wad", same}, {"maps/x.wad", newWad}});
  RunResult result = run({"--compare", "old.pk3", "new.pk3"});
  EXPECT_EQ(result.status, 1);
  // A removed WAD's maps stand where they stood in OLD: after maps/same.wad.
  std::string expected = "maps/gone.wad MAP01: REMOVED\n" + withWad("maps/x.wad", kChangesText);
  // Searching from the end finds the totals line. The second removed map is gone.wad's MAP01,
  // beside MAP02 of x.wad.
  expected.replace(expected.rfind("1 REMOVED"), 9, "2 REMOVED");
  EXPECT_EQ(result.out, expected);

  // A WAD against an archive: the WAD's name is its path.
  writeZip(dir.file("one.zip"), {{"OLD.WAD", oldWad}});
  RunResult mixed = run({"--compare", "OLD.WAD", "one.zip"});
  EXPECT_EQ(mixed.out, "0 MAPS CHANGED, 0 ADDED, 0 REMOVED\n");
  EXPECT_EQ(mixed.status, 0);
}

// A TEXTMAP's lines give their special and key alone: the same map in either
// form is the same, and its changes are the same in UDMF form.
TEST_F(CompareTest, MapsInUdmfFormAreComparedAsTheirBinaryForm) {
  // These revisions leave out MAP03's second THINGS lump, so MAP03 is the same in all of them and
  // only MAP01 changes.
  writeFile(dir.file("OLDB.WAD"), revision(false, false, false));
  writeFile(dir.file("OLDU.WAD"), wadbuilder::udmfWadOf(revision(false, false, false)));
  writeFile(dir.file("NEWU.WAD"), wadbuilder::udmfWadOf(revision(true, false, false)));
  // Binary against UDMF: a difference here would come from the reading of the two forms, as the
  // maps are the same.
  RunResult same = run({"--compare", "OLDB.WAD", "OLDU.WAD"});
  EXPECT_EQ(same.out, "0 MAPS CHANGED, 0 ADDED, 0 REMOVED\n");
  EXPECT_EQ(same.status, 0);
  RunResult changed = run({"--compare", "OLDU.WAD", "NEWU.WAD"});
  // Cutting at the first MAP03 keeps the lines of MAP01 and MAP02 as they stand. The end is
  // written anew, because without MAP03 only one map has changed.
  EXPECT_EQ(changed.out, kChangesText.substr(0, kChangesText.find("MAP03")) +
                             "MAP04: ADDED\n1 MAPS CHANGED, 1 ADDED, 1 REMOVED\n");
  EXPECT_EQ(changed.status, 1);
}

TEST_F(CompareTest, TextconvWritesTheFactsWithoutTheFilesName) {
  RunResult facts = run({"--textconv", "OLD.WAD"});
  EXPECT_EQ(facts.status, 0);
  EXPECT_EQ(facts.err, "");
  const std::string& out = facts.out;
  // Git hands a textconv a temporary file under a name that varies, so a name in the output would
  // show up as a change in each diff.
  EXPECT_EQ(out.find("OLD"), std::string::npos);
  // The section's values first, then each mode and group; zero counts left out.
  EXPECT_EQ(out.substr(0, out.find("MAP01 SINGLE F SKILL 1:")),
            "MAP01: EXITS 0\nMAP01: ENDS 0\nMAP01: CRUSHERS 0\nMAP01: TELEPORTERS 0\nMAP01: MOVERS 0\n"
            "MAP01: REJECT SIZE 1\nMAP01: LOCKED DOORS S\nMAP01: MAPINFO NO\nMAP01: TITLE NONE\nMAP01: CLUSTER NONE\n");
  // The facts are repeated for each mode, class and skill, each on a line of its own, so a
  // line-based diff can show one changed count by itself. HEALTH and ARMOR are written even at
  // zero, unlike the counts of single types.
  for (const char* fact : {"MAP01 SINGLE F SKILL 1: START 1 1\nMAP01 SINGLE F SKILL 1: ETT 2\n"
                           "MAP01 SINGLE F SKILL 1: AFR 1\nMAP01 SINGLE F SKILL 1: CRV 1\n"
                           "MAP01 SINGLE F SKILL 1: HEALTH 10\nMAP01 SINGLE F SKILL 1: ARMOR 0\n",
                           "MAP01 SINGLE M SKILL 3: ETT 2\n", "MAP01 COOP FCM SKILL 2: CRV 1\n",
                           "MAP01 DEATHMATCH FCM SKILL 3: HEALTH 10\n", "MAP03 SECTION 2 COOP FCM SKILL 1: CRV 2\n",
                           "MAP03 SECTION 2: EXITS NONE\n"}) {
    EXPECT_NE(out.find(fact), std::string::npos) << fact;
  }
  // MAP02 and MAP03 have no afrit in skill 1, so a zero count would show here if it were written.
  EXPECT_EQ(out.find("SKILL 1: AFR 0"), std::string::npos);
  // The same bytes under another name give the same text.
  std::filesystem::copy_file(dir.file("OLD.WAD"), dir.file("tmp_Xy12ab_old.wad"));
  EXPECT_EQ(run({"--textconv", "tmp_Xy12ab_old.wad"}).out, out);

  writeFile(dir.file("BROKEN.WAD"), "PWAD\x05");
  writeFile(dir.file("BROKEN.PK3"), "PK\x03\x04 not really");
  for (const char* broken : {"BROKEN.WAD", "BROKEN.PK3"}) {
    RunResult damaged = run({"--textconv", broken});
    // A damaged file gives status 0 here, where --compare gives 2: git stops the whole diff when a
    // textconv fails, so the damage is told in the text instead.
    EXPECT_EQ(damaged.status, 0);
    // With 0 as the start, rfind can match only at the beginning, which makes this a test of the
    // prefix.
    EXPECT_EQ(damaged.out.rfind("DAMAGED: ", 0), 0u) << damaged.out;
    EXPECT_EQ(damaged.out.find(broken), std::string::npos) << damaged.out;
    // The first newline is also the last character, so the message is a single line.
    EXPECT_EQ(damaged.out.find('\n'), damaged.out.size() - 1) << damaged.out;
  }
}

// git diff of two commits of a WAD, through the textconv.
TEST_F(CompareTest, GitDiffShowsTheFactsThatChanged) {
  const std::string repo = dir.file("repo");
  std::filesystem::create_directory(repo);
  // Leaving out the system's configuration and moving HOME to the temporary directory keeps the
  // settings of the machine out of the test. The identity is given here because a commit needs
  // one.
  const std::string git = "cd '" + repo + "' && GIT_CONFIG_NOSYSTEM=1 HOME='" + dir.path().string() +
                          "' git -c user.name=t -c user.email=t@example.invalid -c init.defaultBranch=main ";
  auto sh = [](const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); };
  ASSERT_EQ(sh(git + "init -q ."), 0);
  // Ties the WADs to a diff driver called hexen. The driver's command is given only at the diff
  // below, and the two names have to agree.
  writeFile(repo + "/.gitattributes", "*.wad diff=hexen\n");
  std::filesystem::copy_file(dir.file("OLD.WAD"), repo + "/maps.wad");
  ASSERT_EQ(sh(git + "add . && " + git + "commit -qm one"), 0);
  // Both revisions go under one name, so git sees one changed file. Without overwrite_existing the
  // copy would throw, as the file is already there.
  std::filesystem::copy_file(dir.file("newer.wad"), repo + "/maps.wad", std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(sh(git + "commit -qam two"), 0);
  const std::string diff = dir.file("diff.txt");
  // Git adds the file to the configured command, so --textconv comes last in it. A plain git diff
  // exits with 0 even when there are differences, so another status means that it failed. Errors
  // go into the same file and so appear in the messages of the checks below.
  ASSERT_EQ(std::system((git + "-c diff.hexen.textconv='" + kProgram + " --textconv' diff --no-color HEAD~1 HEAD > '" +
                         diff + "' 2>&1")
                            .c_str()),
            0);
  const std::string text = readFile(diff);
  // The newline and sign in front tie each match to the start of a removed or added line. The
  // afrit's move shows as a SKILL 1 line gone and a SKILL 3 line come.
  for (const char* line : {"\n-MAP01 SINGLE F SKILL 1: AFR 1\n", "\n+MAP01 SINGLE F SKILL 3: AFR 1\n",
                           "\n-MAP01: EXITS 0\n", "\n+MAP01: EXITS 1\n", "\n-MAP02: EXITS 0\n",
                           "\n+MAP04 COOP FCM SKILL 1: ETT 1\n", "\n+MAP03 SECTION 2 COOP FCM SKILL 2: CRV 3\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  // Git prints these words for a binary file it has no text for, so their absence shows that the
  // textconv was used.
  EXPECT_EQ(text.find("Binary files"), std::string::npos) << text;
}

}  // namespace
