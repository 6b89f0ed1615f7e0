// The three programs started with arguments, end to end on the bundled
// samples and on generated WADs: what reaches standard output and standard
// error, the exit status, and that --report writes what the dialogue writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/e2e_names.h"
#include "tools/wad_builder.h"

namespace {

using wadbuilder::Linedef;
using wadbuilder::Sector;
using wadbuilder::Thing;
using wadbuilder::WadBuilder;

// Drives MAPCENSUS, LUMPSIFT and MAPSCOUT from their command lines in temporary folders and checks
// exit status, standard error, standard output and report files. Fixed outputs for one small map
// pin the text, JSON and CSV formats to the byte. Other tests set two ways to the same result
// against each other: a run by options against one that answers the dialogue, and JSON and CSV
// against the text report read back line by line. A generated WAD and deliberately damaged ones
// add cases the samples do not hold.
const std::string kSamples = SAMPLES_DIR;

// A temporary folder holding a copy of the samples, so nothing is written beside them.
class SampleDir {
 public:
  // The test that counts the folder's entries after its runs depends on how many files are copied
  // here.
  SampleDir() {
    for (const char* name : {"HEXSAMPL.WAD", "HEXSMALL.WAD", "SAMPLES.DIR"}) {
      std::filesystem::copy_file(kSamples + "/" + name, dir_.file(name));
    }
  }
  const TempDir& dir() const { return dir_; }
  std::string path() const { return dir_.path().string(); }

 private:
  TempDir dir_;
};

// Drops a carriage return only when a line feed follows it; a lone one, or one at the very end,
// stays.
std::string lineFeeds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// MAP01 of the HEXSMALL sample for a single-player mage at skill 1, as text, JSON and CSV.
const std::string kSmallText =
    "MAPINFO lump for HEXSMALL.WAD\n"
    "\n\n\n\n\n"
    "# HEXSMALL.WAD\n"
    " MAP01\n"
    "SKILL: APPRENTICE and ENCHANTER\n"
    "COOP STARTS:  1:  1   2:  1   3:  1   4:  1   DEATHMATCH STARTS:  0  \n"
    "MONSTERS\n"
    " ETT AFR GCS BCS STK STL WEN CEN SLG REV RVB BSH WYV HRS ZED TRA MEN KRX SPK \n"
    " 1   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  \n"
    "AMMO\n"
    " AXE HAM QIA QIB QIC STF FIS WRA WRB WRC FRS AOD BLA BLB BLC BMN GMN CMN KOM \n"
    " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   1   0   0   0  \n"
    "OTHER\n"
    " CRV QFL MYU INC MSA PLH FSH AMU BRC PRK TCH CAO WOW ICO BOS BAN REP FLH DKS \n"
    " 2   0   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0  \n"
    "ITEMS\n"
    " YR HD RP E1 S1 DC LO E2 S2 SO HB SW FM GS HR SG C1 C2 C3 C4 XMR\n"
    " 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  \n"
    "KEYS : S\n"
    "HEALTH IN % =  20        ARMOR #  1     \n"
    "EXITS :  1       ENDS :   0       CRUSHERS :  0       TELEPORTERS :  1  \n"
    "DOORS : S\n"
    "MOVERS :  1     \n"
    "REJECT HAS  2      BYTES \n";

// Compared as text, so the order of the keys and the lack of spaces are tested too. The line end
// stands in an ordinary literal, because a raw one would hold a backslash and an n.
const std::string kSmallJson =
    R"({"file":"HEXSMALL.WAD","wad":"HEXSMALL.WAD","section":1,"map":"MAP01","marker":"MAP01","episode":0,"mission":0,)"
    R"("map_number":1,"mode":"single","classes":"M","own_class":"M","skill_choice":1,"skills":[{"group":1,)"
    R"("skill_names":["APPRENTICE and ENCHANTER"],"coop_starts":[1,1,1,1],"deathmatch_starts":0,)"
    R"("monsters":{"ETT":1,"AFR":1,"GCS":0,"BCS":0,"STK":0,"STL":0,"WEN":0,"CEN":0,"SLG":0,"REV":0,"RVB":0,)"
    R"("BSH":0,"WYV":0,"HRS":0,"ZED":0,"TRA":0,"MEN":0,"KRX":0,"SPK":0},"ammo":{"AXE":0,"HAM":0,"QIA":0,)"
    R"("QIB":0,"QIC":0,"STF":0,"FIS":0,"WRA":0,"WRB":0,"WRC":0,"FRS":0,"AOD":0,"BLA":0,"BLB":0,"BLC":0,)"
    R"("BMN":1,"GMN":0,"CMN":0,"KOM":0},"other":{"CRV":2,"QFL":0,"MYU":0,"INC":0,"MSA":1,"PLH":0,"FSH":0,)"
    R"("AMU":0,"BRC":0,"PRK":0,"TCH":0,"CAO":0,"WOW":0,"ICO":0,"BOS":0,"BAN":0,"REP":0,"FLH":0,"DKS":0},)"
    R"("items":{"YR":0,"HD":0,"RP":0,"E1":0,"S1":0,"DC":0,"LO":0,"E2":0,"S2":0,"SO":0,"HB":0,"SW":0,)"
    R"("FM":0,"GS":0,"HR":0,"SG":0,"C1":0,"C2":0,"C3":0,"C4":0,"XMR":0},"keys":["S"],"health":20,)"
    R"("armor":1,"types":{"ETT":1,"AFR":1,"BMN":1,"CRV":2,"MSA":1},"unknown_types":{}}],"exits":1,"ends":0,"crushers":0,)"
    R"("teleporters":1,"locked_door_keys":["S"],"movers":1,"reject_size":2,"wad_has_mapinfo":true,)"
    R"("not_hexen_maps":[]})"
    "\n";

// Must stay above kSmallCsv, which is built from it at start-up: such constants of one source file
// are set up in the order they are written.
const std::string kCsvHeader =
    "file,wad,section,map,episode,mission,map_number,mode,classes,own_class,skill_choice,group,skill_names,"
    "coop_start_1,coop_start_2,coop_start_3,coop_start_4,deathmatch_starts,"
    "ETT,AFR,GCS,BCS,STK,STL,WEN,CEN,SLG,REV,RVB,BSH,WYV,HRS,ZED,TRA,MEN,KRX,SPK,"
    "AXE,HAM,QIA,QIB,QIC,STF,FIS,WRA,WRB,WRC,FRS,AOD,BLA,BLB,BLC,BMN,GMN,CMN,KOM,"
    "CRV,QFL,MYU,INC,MSA,PLH,FSH,AMU,BRC,PRK,TCH,CAO,WOW,ICO,BOS,BAN,REP,FLH,DKS,"
    "YR,HD,RP,E1,S1,DC,LO,E2,S2,SO,HB,SW,FM,GS,HR,SG,C1,C2,C3,C4,XMR,"
    "keys,health,armor,exits,ends,crushers,teleporters,locked_door_keys,movers,reject_size,wad_has_mapinfo,"
    "not_hexen_maps,marker,unknown_things\n";

// The empty cell after "true" is not_hexen_maps, with no map to name here; MAP01 and 0 then fall
// under marker and unknown_things.
const std::string kSmallCsv =
    kCsvHeader +
    "HEXSMALL.WAD,HEXSMALL.WAD,1,MAP01,0,0,1,single,M,M,1,1,APPRENTICE and ENCHANTER,1,1,1,1,0,"
    "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,"
    "2,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
    "S,20,1,1,0,0,1,S,1,2,true,,MAP01,0\n";

// Keeps CR LF line ends even on standard output, where the text census above has plain line feeds.
const std::string kSmallSift =
    "HEXSMALL.WAD\r\n\r\n\r\n"
    "map 1 \"Small Keep\"\r\nwarptrans 1\r\nnext 1\r\ncluster 1\r\nsky1 SKY1 0\r\nmusic KEEP\r\n"
    "\r\n\r\n\r\n\r\n";

// Either out or sameOutAs decides what standard output must be. With sameOutAs filled, out is not
// looked at, so those cases leave it empty.
struct CommandCase {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  int status;
  std::string err;
  std::string out;
  // When set, the output must equal that of these arguments instead.
  std::vector<std::string> sameOutAs = {};
};

TEST(CommandLineRuns, CommandLinesOnTheSamples) {
  const std::vector<std::string> smallMage = {"-m", "s", "-c", "m", "-s", "1"};
  // Puts mode, class and skill before a case's own arguments, because the fixed outputs above hold
  // the counts for exactly that choice.
  auto with = [&smallMage](std::vector<std::string> more) {
    std::vector<std::string> args = smallMage;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const CommandCase cases[] = {
      {"text", MAPCENSUS_PATH, with({"HEXSMALL.WAD"}), 0, "", kSmallText},
      {"a lower-case name", MAPCENSUS_PATH, with({"hexsmall.wad"}), 0, "", kSmallText},
      {"json", MAPCENSUS_PATH, with({"-f", "json", "HEXSMALL.WAD"}), 0, "", kSmallJson},
      {"csv", MAPCENSUS_PATH, with({"--format=csv", "HEXSMALL.WAD"}), 0, "", kSmallCsv},
      {"quiet", MAPCENSUS_PATH, with({"-q", "HEXSMALL.WAD"}), 0, "", ""},
      {"a bad option value", MAPCENSUS_PATH, {"-s", "9", "HEXSMALL.WAD"}, 2,
       "mapcensus: --skill \"9\": takes a number from 1 to 7\n", ""},
      {"a missing and a damaged file among good ones", MAPCENSUS_PATH,
       with({"-f", "csv", "NOPE.WAD", "HEXSMALL.WAD", "SAMPLES.WAD", "-l", "NOPE.DIR"}), 1,
       "mapcensus: NOPE.WAD: MISSPELLED OR MISSING FILE\n"
       "mapcensus: SAMPLES.WAD: DAMAGED FILE -- NOT A WAD (NO IWAD OR PWAD MARK)\n"
       "mapcensus: NOPE.DIR: MISSING, EMPTY OR UNREADABLE LISTING\n",
       kSmallCsv},
      {"a listing: its WADs in its order", MAPCENSUS_PATH, with({"-l", "SAMPLES.DIR"}), 0, "", "",
       with({"HEXSAMPL.WAD", "HEXSMALL.WAD"})},
      {"files and listings in the order given", MAPCENSUS_PATH,
       with({"HEXSMALL.WAD", "-l", "SAMPLES.DIR", "hexsmall.wad"}), 0, "", "",
       with({"HEXSMALL.WAD", "HEXSAMPL.WAD", "HEXSMALL.WAD", "HEXSMALL.WAD"})},
      {"a folder named like a WAD is a folder, here of no WAD", MAPCENSUS_PATH, {"-q", "FOLDER.WAD", "HEXSMALL.WAD"},
       0, "", ""},
      {"a report that is a folder: nothing examined", MAPCENSUS_PATH, {"-o", "FOLDER", "HEXSMALL.WAD"}, 1,
       "mapcensus: cannot open FOLDER: not a plain file\n", ""},
      {"a report that cannot be written", MAPCENSUS_PATH, {"-q", "-o", "/dev/full", "HEXSMALL.WAD"}, 1,
       "mapcensus: cannot write /dev/full: No space left on device\n", ""},
      {"lumpsift to standard output", LUMPSIFT_PATH, {"HEXSMALL.WAD"}, 0, "", kSmallSift},
      {"lumpsift, a missing file", LUMPSIFT_PATH, {"NOPE.WAD", "HEXSMALL.WAD"}, 1,
       "lumpsift: NOPE.WAD: MISSPELLED OR MISSING FILE\n", kSmallSift},
      {"mapscout, a missing file", MAPSCOUT_PATH, {"NOPE.WAD"}, 1, "mapscout: NOPE.WAD: MISSPELLED OR MISSING FILE\n",
       "\f"},
  };
  // One folder serves all the cases. The three samples, the damaged SAMPLES.WAD and the two
  // folders made below are the six entries counted after the loop, so a new fixture here changes
  // that number.
  SampleDir samples;
  // The damaged file of one case: a text that is named like a WAD.
  testing_support::writeFile(samples.dir().file("SAMPLES.WAD"), "not a WAD file\n");
  // Both folders stay empty. FOLDER.WAD therefore adds nothing to the census and is no error,
  // while FOLDER as the name of a report is refused.
  std::filesystem::create_directory(samples.dir().file("FOLDER.WAD"));
  std::filesystem::create_directory(samples.dir().file("FOLDER"));
  for (const CommandCase& c : cases) {
    RunResult run = runProgram(c.program, samples.path(), "", c.args);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(run.err, c.err) << c.what;
    if (c.sameOutAs.empty()) {
      EXPECT_EQ(run.out, c.out) << c.what;
    } else {
      // The reference run must succeed and the output must not be empty; otherwise two runs that
      // printed nothing would count as equal.
      RunResult reference = runProgram(c.program, samples.path(), "", c.sameOutAs);
      ASSERT_EQ(reference.status, 0) << c.what << "\n" << reference.err;
      EXPECT_FALSE(run.out.empty()) << c.what;
      EXPECT_EQ(run.out, reference.out) << c.what;
    }
  }
  // Nothing was written beside the WADs.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(samples.dir().path()), {}), 6);
}

// A generated WAD with what the samples lack: counts too wide for their
// fields, a second THINGS lump under one marker, a map in another format, an
// episode marker and lumps outside any map.
void writeEdgeWad(const std::string& path) {
  // In the Hexen format the flag bits 1, 2 and 4 choose the skill groups, 0x20 to 0x80 the
  // classes, and 0x100 to 0x400 single player, cooperative and deathmatch. So 0x07E1 is group 1
  // for every class and mode, 0x07E7 is all three groups, and 0x04E7 is all groups in deathmatch
  // alone.
  std::vector<Thing> crowd;
  for (int i = 0; i < 1000; ++i) crowd.push_back(Thing{.type = 10030, .flags = 0x07E1});  // ETT, group 1
  for (int i = 0; i < 120; ++i) crowd.push_back(Thing{.type = 9002, .flags = 0x07E7});    // YR
  for (int i = 0; i < 5; ++i) crowd.push_back(Thing{.type = 8005, .flags = 0x07E4});      // MSA, group 3
  crowd.push_back(Thing{.type = 11, .flags = 0x04E7});                                     // deathmatch only
  // Special 74 makes an exit and special 13 a locked door whose fourth argument, 7, names the key.
  // The JSON test below reads them back as one exit and the key V.
  std::vector<Linedef> lines = {Linedef{.special = 74}, Linedef{.special = 13, .args = {0, 0, 0, 7, 0}}};
  WadBuilder wad;
  // The order of the lumps matters, since a lump belongs to the marker before it: REJECT stands
  // ahead of any marker, and the second THINGS lump follows MAP07's own. MAP08 has no BEHAVIOR
  // lump, which E2M3 has. Its 40 and 16 bytes would fill whole Hexen records of 20 and 16 bytes,
  // so the sizes alone do not show the other format.
  wad.add("REJECT", std::string(9, '\0'))
      .addMap("MAP07", crowd, lines, {Sector{.special = 210}})
      .add("THINGS", wadbuilder::thingsLump({Thing{.type = 10060, .flags = 0x07E2}}))
      .add("MAP08", "")
      .add("THINGS", std::string(40, '\x55'))
      .add("LINEDEFS", std::string(16, '\x4A'))
      .add("E2M3", "")
      .add("THINGS", wadbuilder::thingsLump({Thing{.type = 8030, .flags = 0x07E7}}))
      .add("SECTORS", wadbuilder::sectorsLump({Sector{.special = 201}, Sector{.special = 224}}))
      .add("BEHAVIOR", "")
      .add("MAPINFO", "map 7 \"SEVEN\"\n");
  wad.writeTo(path);
}

// The two lists must stay in step: dialogue holds the replies in the order they are asked for,
// args the options that mean the same. The own class is in both or in neither.
struct Answers {
  std::vector<std::string> dialogue;  // mode, class, own class, skill
  // The test that uses these names a failure by position: mode at 1, classes at 3, the skill last.
  std::vector<std::string> args;      // the same as options
};

// Every mode with every skill choice, the class choices and own classes taken in turn.
std::vector<Answers> everyModeAndSkill() {
  // Three modes by seven skills give 21 entries, not every combination with every class choice.
  std::vector<Answers> all;
  const std::vector<std::string> singleClasses = {"f", "c", "m"};
  const std::vector<std::string> groupClasses = {"fc", "cm", "fm", "fcm", "f", "c", "m"};
  const std::string own = "fcm";
  for (const char* mode : {"s", "c", "d"}) {
    for (int skill = 1; skill <= 7; ++skill) {
      const std::vector<std::string>& classes = std::string(mode) == "s" ? singleClasses : groupClasses;
      // The skill modulo the list's size picks the classes. In single player 1 gives c, 2 gives m
      // and 3 gives f. For the other modes skills 1 to 7 reach each of the seven entries once,
      // with 7 wrapping round to fc.
      std::string chosen = classes[static_cast<size_t>(skill) % classes.size()];
      Answers answers{{mode, chosen}, {"-m", mode, "-c", chosen}};
      // An own class goes with a choice of several classes only. The pick falls within the choice:
      // skill 1 has cm and c, 2 has fm and m, 3 has fcm and f, 7 has fc and c. Reordering either
      // list can break this.
      if (chosen.size() > 1) {
        std::string mine(1, own[static_cast<size_t>(skill) % 3]);
        answers.dialogue.push_back(mine);
        answers.args.insert(answers.args.end(), {"--own", mine});
      }
      answers.dialogue.push_back(std::to_string(skill));
      answers.args.insert(answers.args.end(), {"-s", std::to_string(skill)});
      all.push_back(answers);
    }
  }
  return all;
}

TEST(CommandLineRuns, ReportEqualsTheDialoguesFileForEveryModeAndSkill) {
  SampleDir samples;
  writeEdgeWad(samples.dir().file("EDGES.WAD"));
  for (const Answers& answers : everyModeAndSkill()) {
    std::string what = answers.args[1] + " " + answers.args[3] + " " + answers.args.back();
    // The dialogue: the listing's WADs, then the generated WAD in a second pass.
    std::vector<std::string> script = {"dialogue.txt", "y", "SAMPLES.DIR"};
    // The replies are read by position, so a missing or extra one shifts all that follow. Mode,
    // class and skill are answered again for the second pass.
    script.insert(script.end(), answers.dialogue.begin(), answers.dialogue.end());
    script.insert(script.end(), {"y", "SAME", "n", "edges.wad"});
    script.insert(script.end(), answers.dialogue.begin(), answers.dialogue.end());
    script.push_back("n");
    std::string input;
    for (const std::string& answer : script) input += answer + "\n";
    RunResult dialogue = runProgram(MAPCENSUS_PATH, samples.path(), input);
    ASSERT_EQ(dialogue.status, 0) << what << "\n" << dialogue.err;

    std::vector<std::string> args = answers.args;
    // The same order as in the dialogue, the listing first and then the generated WAD, because the
    // two reports are compared whole.
    args.insert(args.end(), {"-o", "command.txt", "-l", "SAMPLES.DIR", "edges.wad"});
    RunResult command = runProgram(MAPCENSUS_PATH, samples.path(), "", args);
    ASSERT_EQ(command.status, 0) << what << "\n" << command.err;
    std::string expected = readFile(samples.dir().file("dialogue.txt"));
    // Without this, two empty reports would compare as equal.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(readFile(samples.dir().file("command.txt")), expected) << what;
    // The text on standard output is the same report with LF line ends.
    EXPECT_EQ(command.out, lineFeeds(expected)) << what;
    // Each round starts with neither report in place, so none can pass on files left by the one
    // before.
    std::filesystem::remove(samples.dir().file("dialogue.txt"));
    std::filesystem::remove(samples.dir().file("command.txt"));
  }
}

// This program's script has no mode, class or skill replies; it goes straight from one file to the
// next.
TEST(CommandLineRuns, LumpsiftReportEqualsTheDialoguesFile) {
  SampleDir samples;
  writeEdgeWad(samples.dir().file("EDGES.WAD"));
  RunResult dialogue = runProgram(LUMPSIFT_PATH, samples.path(),
                                  lines({"dialogue.txt", "y", "SAMPLES.DIR", "y", "SAME", "n", "edges.wad", "n"}));
  ASSERT_EQ(dialogue.status, 0) << dialogue.err;
  RunResult command = runProgram(LUMPSIFT_PATH, samples.path(), "", {"-l", "SAMPLES.DIR", "-o", "command.txt", "edges.wad"});
  ASSERT_EQ(command.status, 0) << command.err;
  // With a report named, LUMPSIFT prints nothing, whereas MAPCENSUS in the test above writes its
  // text to both places.
  EXPECT_EQ(command.out, "");
  EXPECT_EQ(readFile(samples.dir().file("command.txt")), readFile(samples.dir().file("dialogue.txt")));
  // Without -o the report's exact bytes, CR LF included, go to standard output.
  RunResult toOutput = runProgram(LUMPSIFT_PATH, samples.path(), "", {"-l", "SAMPLES.DIR", "edges.wad"});
  EXPECT_EQ(toOutput.out, readFile(samples.dir().file("dialogue.txt")));
}

// The numbers of the text report, read back from its lines.
struct TextGroup {
  std::string name;   // markers and WAD name
  std::string label;  // " MAP01"
  std::string skills;
  // The four cooperative counts and then the deathmatch count, five numbers in the order the line
  // prints them.
  std::vector<uint64_t> starts;
  std::vector<std::vector<uint64_t>> rows;  // MONSTERS, AMMO, OTHER, ITEMS
  std::string keys;
  std::vector<int64_t> totals;  // health, armor
};

// One map's part of the report: a block for each skill group, then the lines that stand once for
// the whole map. Those are optional, so that a line that was not printed is told apart from a
// count of zero.
struct TextSection {
  std::vector<TextGroup> groups;
  std::optional<std::vector<uint64_t>> exits;  // exits, ends, crushers, teleporters
  std::optional<std::string> doors;
  std::optional<uint64_t> movers;
  std::optional<uint64_t> reject;
};

// The whole numbers of a line, in order; words and labels such as "2:" skipped.
std::vector<uint64_t> numbersOf(const std::string& line) {
  // A word counts only if it is digits throughout: the COOP STARTS line of kSmallText gives 1, 1,
  // 1, 1, 0. A count printed as plus signs is skipped too, so a row holding one comes out short.
  std::vector<uint64_t> numbers;
  std::istringstream words(line);
  std::string word;
  while (words >> word) {
    if (word.find_first_not_of("0123456789") == std::string::npos) numbers.push_back(std::stoull(word));
  }
  return numbers;
}

// Callers pass the length of the label, 6 for "KEYS :" and 7 for "DOORS :". Spaces are left out,
// so that the result can be compared with the JSON keys joined without a separator.
std::string lettersAfter(const std::string& line, size_t from) {
  std::string letters;
  for (size_t i = from; i < line.size(); ++i) {
    if (line[i] != ' ') letters += line[i];
  }
  return letters;
}

// Knows each line by its opening words and fills the newest section and group, which a SKILL line
// opens. MAPINFO lines speak of a WAD and not of a map, so their names are added to mapinfoWads,
// outside the sections.
std::vector<TextSection> readTextReport(const std::string& text, std::vector<std::string>& mapinfoWads) {
  std::vector<std::string> all;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) all.push_back(line);
  std::vector<TextSection> sections;
  for (size_t i = 0; i < all.size(); ++i) {
    const std::string& line = all[i];
    if (line.starts_with("SKILL: ")) {
      // Blocks of one section follow each other after one empty line.
      bool sameSection = i >= 4 && all[i - 4].starts_with("HEALTH IN %") && !sections.empty();
      // Counting back from SKILL come the map label, the name and the empty line, which puts the
      // previous block's HEALTH line four lines up. With any other line there, a new section
      // begins.
      if (!sameSection) sections.emplace_back();
      // Takes the name and the label from the two lines above and cuts off the seven characters of
      // "SKILL: ". From kSmallText this gives "# HEXSMALL.WAD", " MAP01" and "APPRENTICE and
      // ENCHANTER".
      sections.back().groups.push_back(TextGroup{all[i - 2], all[i - 1], line.substr(7), {}, {}, {}, {}});
    } else if (line.starts_with("COOP STARTS:")) {
      sections.back().groups.back().starts = numbersOf(line);
    } else if (line == "MONSTERS" || line == "AMMO" || line == "OTHER" || line == "ITEMS") {
      // The abbreviations are on the next line and the counts on the one after; at() throws if the
      // report ends too soon. Both lines are then passed over.
      sections.back().groups.back().rows.push_back(numbersOf(all.at(i + 2)));
      i += 2;
    } else if (line.starts_with("KEYS :")) {
      sections.back().groups.back().keys = lettersAfter(line, 6);
    } else if (line.starts_with("HEALTH IN % =")) {
      for (uint64_t n : numbersOf(line)) sections.back().groups.back().totals.push_back(static_cast<int64_t>(n));
    } else if (line.starts_with("EXITS :") && !sections.empty() && !sections.back().exits) {
      // Keeps the first such line of a section. The DOORS line is read here as well, since it
      // follows directly.
      sections.back().exits = numbersOf(line);
      sections.back().doors = lettersAfter(all.at(i + 1), 7);
    } else if (line.starts_with("MOVERS :") && !sections.empty() && !sections.back().movers) {
      sections.back().movers = numbersOf(line).at(0);
    } else if (line.starts_with("REJECT HAS") && !sections.empty() && !sections.back().reject) {
      sections.back().reject = numbersOf(line).at(0);
    } else if (line.starts_with("MAPINFO lump for ")) {
      // 17 is the length of the opening words; what remains is the WAD's name.
      mapinfoWads.push_back(line.substr(17));
    }
  }
  return sections;
}

// The separator goes before every item but the first: A and B with ", " give "A, B", and an empty
// array gives an empty text.
std::string joined(const nlohmann::ordered_json& array, const std::string& between) {
  std::string text;
  for (const auto& item : array) text += (text.empty() ? "" : between) + item.get<std::string>();
  return text;
}

// The cells of one CSV row, quotes undone.
std::vector<std::string> csvCells(const std::string& row) {
  // Starts with one empty cell, so a comma at the end of a row gives a last empty cell. Inside
  // quotes a comma is text and a doubled quote stands for one: the row x,"a ""b"", c" gives the
  // two cells x and a "b", c.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < row.size(); ++i) {
    char c = row[i];
    if (quoted && c == '"' && i + 1 < row.size() && row[i + 1] == '"') {
      cells.back() += '"';
      // Steps over the second quote of the pair, which would otherwise end the quoted part.
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

TEST(CommandLineRuns, JsonAndCsvNumbersEqualTheTextReport) {
  SampleDir samples;
  const std::vector<std::vector<std::string>> optionSets = {
      {"-m", "c", "-c", "fcm", "--own", "m", "-s", "7"},
      {"-m", "s", "-c", "f", "-s", "6"},
      {"-m", "d", "-c", "cf", "--own", "c", "-s", "5"},
  };
  for (const std::vector<std::string>& options : optionSets) {
    auto run = [&](const std::string& format) {
      std::vector<std::string> args = options;
      args.insert(args.end(), {"-f", format, "-l", "SAMPLES.DIR", "HEXSMALL.WAD"});
      RunResult result = runProgram(MAPCENSUS_PATH, samples.path(), "", args);
      // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a lambda
      // that returns the output.
      EXPECT_EQ(result.status, 0) << result.err;
      return result.out;
    };
    std::vector<std::string> mapinfoWads;
    std::vector<TextSection> sections = readTextReport(run("text"), mapinfoWads);
    // ordered_json keeps the keys as written, and the comparison of rows below relies on it: the
    // counts must come in the column order of the text, while plain json would sort the names and
    // put AFR before ETT.
    std::vector<nlohmann::ordered_json> objects;
    std::istringstream json(run("json"));
    for (std::string line; std::getline(json, line);) objects.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(objects.size(), sections.size()) << options[1];
    ASSERT_EQ(sections.size(), 5u);  // the three maps of HEXSAMPL, HEXSMALL's one, twice

    std::istringstream csv(run("csv"));
    std::string header;
    std::getline(csv, header);
    std::vector<std::string> columns = csvCells(header);
    std::vector<std::map<std::string, std::string>> rows;
    for (std::string line; std::getline(csv, line);) {
      std::vector<std::string> cells = csvCells(line);
      // Checked before the cells are matched to their columns, as the loop below uses one index
      // for both lists.
      ASSERT_EQ(cells.size(), columns.size()) << line;
      std::map<std::string, std::string> row;
      for (size_t k = 0; k < cells.size(); ++k) row[columns[k]] = cells[k];
      rows.push_back(row);
    }

    // CSV has one row for each section and group, while JSON nests the groups, so this index runs
    // on across the sections.
    size_t rowAt = 0;
    for (size_t s = 0; s < sections.size(); ++s) {
      const TextSection& text = sections[s];
      const nlohmann::ordered_json& object = objects[s];
      ASSERT_EQ(object["skills"].size(), text.groups.size()) << s;
      for (size_t g = 0; g < text.groups.size(); ++g) {
        const TextGroup& group = text.groups[g];
        const nlohmann::ordered_json& skill = object["skills"][g];
        // The line has more in front of the WAD's name, such as "# ", so only its end is compared.
        EXPECT_TRUE(group.name.ends_with(object["wad"].get<std::string>())) << group.name;
        EXPECT_EQ(group.label, " " + object["map"].get<std::string>());
        EXPECT_EQ(group.skills, joined(skill["skill_names"], ", "));
        std::vector<uint64_t> starts = skill["coop_starts"].get<std::vector<uint64_t>>();
        // JSON keeps the deathmatch count apart; it is appended to match the five numbers of the
        // text line.
        starts.push_back(skill["deathmatch_starts"].get<uint64_t>());
        EXPECT_EQ(group.starts, starts);
        std::vector<std::vector<uint64_t>> rowValues;
        for (const char* name : {"monsters", "ammo", "other", "items"}) {
          rowValues.emplace_back();
          for (const auto& [abbreviation, count] : skill[name].items()) {
            rowValues.back().push_back(count.get<uint64_t>());
            // types lists only the things that occur, so a count of zero has no entry to compare
            // with.
            if (count.get<uint64_t>() > 0) {
              EXPECT_EQ(skill["types"][abbreviation], count) << abbreviation;
            }
          }
        }
        EXPECT_EQ(group.rows, rowValues) << s << " " << g;
        EXPECT_EQ(group.keys, joined(skill["keys"], ""));
        EXPECT_EQ(group.totals, (std::vector<int64_t>{skill["health"].get<int64_t>(), skill["armor"].get<int64_t>()}));

        // The CSV row of the same section and group.
        ASSERT_LT(rowAt, rows.size());
        const std::map<std::string, std::string>& row = rows[rowAt++];
        EXPECT_EQ(row.at("wad"), object["wad"].get<std::string>());
        EXPECT_EQ(row.at("map"), object["map"].get<std::string>());
        EXPECT_EQ(row.at("group"), std::to_string(skill["group"].get<int>()));
        EXPECT_EQ(row.at("skill_names"), group.skills);
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(row.at("coop_start_" + std::to_string(k + 1)), std::to_string(group.starts[k]));
        EXPECT_EQ(row.at("deathmatch_starts"), std::to_string(group.starts[4]));
        for (const char* name : {"monsters", "ammo", "other", "items"}) {
          for (const auto& [abbreviation, count] : skill[name].items()) {
            EXPECT_EQ(row.at(abbreviation), std::to_string(count.get<uint64_t>())) << abbreviation;
          }
        }
        EXPECT_EQ(row.at("keys"), group.keys);
        EXPECT_EQ(row.at("health"), std::to_string(group.totals[0]));
        EXPECT_EQ(row.at("armor"), std::to_string(group.totals[1]));
        // A value the text report did not print must be an empty cell, not a 0.
        EXPECT_EQ(row.at("exits"), text.exits ? std::to_string(text.exits->at(0)) : "");
        EXPECT_EQ(row.at("locked_door_keys"), text.doors.value_or(""));
        EXPECT_EQ(row.at("movers"), text.movers ? std::to_string(*text.movers) : "");
        EXPECT_EQ(row.at("reject_size"), text.reject ? std::to_string(*text.reject) : "");
      }
      // Each map of these samples must have the lines that follow its groups; the check also
      // guards the uses of the optional values below.
      ASSERT_TRUE(text.exits) << s;
      EXPECT_EQ(*text.exits, (std::vector<uint64_t>{object["exits"].get<uint64_t>(), object["ends"].get<uint64_t>(),
                                                    object["crushers"].get<uint64_t>(),
                                                    object["teleporters"].get<uint64_t>()}));
      EXPECT_EQ(text.doors.value(), joined(object["locked_door_keys"], ""));
      EXPECT_EQ(text.movers.value(), object["movers"].get<uint64_t>());
      EXPECT_EQ(text.reject.value(), object["reject_size"].get<uint64_t>());
      // The text names a WAD with a MAPINFO lump on a line of its own, while each JSON object of
      // that WAD repeats the fact.
      bool mapinfo = std::find(mapinfoWads.begin(), mapinfoWads.end(), object["wad"].get<std::string>()) != mapinfoWads.end();
      EXPECT_EQ(object["wad_has_mapinfo"].get<bool>(), mapinfo);
    }
    // No CSV row may be left over once the sections are through.
    EXPECT_EQ(rowAt, rows.size());
  }
}

TEST(CommandLineRuns, JsonHoldsWhatTheTextReportCutsOrLeavesOut) {
  TempDir dir;
  writeEdgeWad(dir.file("EDGES.WAD"));
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-m", "d", "-c", "f", "-s", "7", "-f", "json", "EDGES.WAD"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<nlohmann::json> objects;
  std::istringstream json(run.out);
  for (std::string line; std::getline(json, line);) objects.push_back(nlohmann::json::parse(line));
  // MAP07's two THINGS lumps, then E2M3 (MAP08 is not in Hexen format).
  ASSERT_EQ(objects.size(), 3u) << run.out;
  const nlohmann::json& map07 = objects[0];
  EXPECT_EQ(map07["map"], "MAP07");
  EXPECT_EQ(map07["marker"], "MAP07");
  // " +++" and " ++" in the text; the full counts here.
  EXPECT_EQ(map07["skills"][0]["monsters"]["ETT"], 1000);
  EXPECT_EQ(map07["skills"][1]["items"]["YR"], 120);
  // Group 3 holds the things whose flags have bit 4, so the 1000 ETT, which are in group 1 alone,
  // are absent.
  EXPECT_EQ(map07["skills"][2]["types"], (nlohmann::json{{"YR", 120}, {"MSA", 5}}));
  EXPECT_EQ(map07["skills"][2]["armor"], 25);  // five mesh armors, 5 each for a fighter
  EXPECT_EQ(map07["skills"][0]["deathmatch_starts"], 1);
  EXPECT_EQ(map07["exits"], 1);
  EXPECT_EQ(map07["locked_door_keys"], (nlohmann::json{"V"}));
  EXPECT_EQ(map07["movers"], 1);
  EXPECT_EQ(map07["section"], 1);
  // The second THINGS lump under MAP07: its own object, and nothing follows it.
  EXPECT_EQ(objects[1]["map"], "MAP07");
  EXPECT_EQ(objects[1]["section"], 2);
  // The flags 0x07E2 put the single AFR in group 2, which is index 1.
  EXPECT_EQ(objects[1]["skills"][1]["types"], (nlohmann::json{{"AFR", 1}}));
  // A null says that there is no value for this section, which a 0 would hide.
  EXPECT_TRUE(objects[1]["exits"].is_null());
  EXPECT_TRUE(objects[1]["reject_size"].is_null());
  // E2M3 keeps MAP08's number, as the report's label does.
  EXPECT_EQ(objects[2]["map"], "E2M3 MAP08");
  EXPECT_EQ(objects[2]["marker"], "E2M3");
  // The second THINGS lump keeps its map's marker.
  EXPECT_EQ(objects[1]["marker"], "MAP07");
  EXPECT_EQ(objects[2]["skills"][0]["keys"], (nlohmann::json{"S"}));
  // One for each of its two sectors with a special. The exits are null, as this map has no
  // LINEDEFS lump.
  EXPECT_EQ(objects[2]["movers"], 2);
  EXPECT_TRUE(objects[2]["exits"].is_null());
  for (const nlohmann::json& object : objects) {
    // These values describe the WAD or the run and not the map, so each object repeats them.
    EXPECT_EQ(object["not_hexen_maps"], (nlohmann::json{"MAP08"}));
    EXPECT_EQ(object["wad_has_mapinfo"], true);
    EXPECT_EQ(object["mode"], "deathmatch");
  }
}

// Without a screen, the warnings the dialogue shows before a lump's output
// go to standard error, one line each after the file's name; the file counts
// as examined.
TEST(CommandLineRuns, WarningsGoToStandardErrorUnderTheFilesName) {
  TempDir dir;
  // THINGS and MAPINFO lumps that reach past the end of the file.
  WadBuilder hurt;
  // The damaged lumps hold no bytes, but their directory entries claim 1000000 bytes from offset
  // 12, just after the WAD header, far more than this small file has.
  hurt.add("MAP01", "")
      .add("THINGS", wadbuilder::thingsLump({Thing{.type = 10030, .flags = 0x07E7}}))
      .addEntry({.name = "LINEDEFS", .bytes = "", .overrideEntry = true, .entryOffset = 12, .entrySize = 1000000})
      .add("BEHAVIOR", "")
      .addEntry({.name = "MAPINFO", .bytes = "", .overrideEntry = true, .entryOffset = 12, .entrySize = 1000000});
  hurt.writeTo(dir.file("HURT.WAD"));
  // A UDMF map whose TEXTMAP breaks off at its third line.
  WadBuilder()
      .add("MAP01", "")
      .add("TEXTMAP", "namespace = \"hexen\";\nthing { type = 10030; }\nsector { special = ; }\n")
      .add("ENDMAP", "")
      .writeTo(dir.file("CUT.WAD"));
  // The archive's name is reported in capitals, while the path inside it keeps its case, as the
  // expected lines show.
  testing_support::writeZip(dir.file("hurt.pk3"), {{"maps/Hurt.wad", readFile(dir.file("HURT.WAD"))}});
  // Both lumps are damaged in the same WAD, yet each program warns of one: the census of LINEDEFS,
  // LUMPSIFT of MAPINFO.
  const std::string linedefs = "DAMAGED LUMP LINEDEFS -- READ ONLY AS FAR AS THE FILE GOES\n";
  const std::string mapinfo = "DAMAGED LUMP MAPINFO -- READ ONLY AS FAR AS THE FILE GOES\n";
  const struct {
    const char* program;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {MAPCENSUS_PATH, {"-q", "hurt.wad"}, "mapcensus: HURT.WAD: " + linedefs},
      {MAPCENSUS_PATH, {"-f", "json", "HURT.WAD", "hurt.pk3"},
       "mapcensus: HURT.WAD: " + linedefs + "mapcensus: HURT.PK3:maps/Hurt.wad: " + linedefs},
      {LUMPSIFT_PATH, {"-o", "copies.txt", "hurt.pk3"}, "lumpsift: HURT.PK3:maps/Hurt.wad: " + mapinfo},
      {MAPCENSUS_PATH, {"-f", "csv", "CUT.WAD"}, "mapcensus: CUT.WAD: DAMAGED LUMP TEXTMAP -- SYNTAX ERROR AT LINE 3\n"},
  };
  // A warning leaves the status at 0 and is shown with -q too. args[1] labels a failure, so each
  // case needs at least two arguments.
  for (const auto& c : cases) {
    RunResult run = runProgram(c.program, dir.path(), "", c.args);
    EXPECT_EQ(run.status, 0) << c.args[1];
    EXPECT_EQ(run.err, c.err) << c.args[1];
  }
  // The viewer's screen shows them already: nothing more on standard error.
  RunResult scout = runProgram(MAPSCOUT_PATH, dir.path(), std::string(50, '\n'), {"HURT.WAD"});
  EXPECT_EQ(scout.status, 0);
  EXPECT_EQ(scout.err, "");
  // Looked for without a program or file name in front, unlike the lines on standard error.
  EXPECT_NE(scout.out.find(linedefs), std::string::npos) << scout.out;
}

// Every occurrence of `from` in `text` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // Goes on after the inserted text, so a replacement that contains the searched text is not
  // replaced again: a by aa turns aaa into aaaaaa. from must not be empty, as an empty text is
  // found at every position and the loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

TEST(CommandLineRuns, MapscoutShowsWhatItsDialogueShowsAfterThePaceQuestion) {
  SampleDir samples;
  // Ends with -p, so that the pace added in the loop becomes its value.
  const std::vector<std::string> options = {"-m", "c", "-c", "fc", "--own", "m", "-s", "5", "-p"};
  for (const char* pace : {"s", "m", "f"}) {
    // Enough answers for every pause; the dialogue then says no to another file.
    std::string enter(400, '\n');
    RunResult dialogue =
        runProgram(MAPSCOUT_PATH, samples.path(), lines({"HEXSMALL.WAD", "c", "fc", "m", "5", pace}) + enter);
    std::vector<std::string> args = options;
    args.insert(args.end(), {pace, "--pause", "HEXSMALL.WAD"});
    RunResult command = runProgram(MAPSCOUT_PATH, samples.path(), enter, args);
    EXPECT_EQ(command.status, 0) << command.err;
    EXPECT_EQ(command.err, "");
    // From the cleared screen after the pace answer to the another-file question.
    std::string afterPace = "(S/M/F)? " + std::string(pace) + "\n";
    size_t from = dialogue.out.find(afterPace);
    size_t to = dialogue.out.find("\f\n\n\nDO YOU WISH TO VIEW ANOTHER FILE?");
    // Both places must be found, since npos in the arithmetic below would cut out a meaningless
    // piece.
    ASSERT_NE(from, std::string::npos) << dialogue.out;
    ASSERT_NE(to, std::string::npos) << dialogue.out;
    from += afterPace.size();
    EXPECT_EQ(command.out, dialogue.out.substr(from, to - from)) << pace;

    // With no terminal and no --pause, the same screens with no pause, so a
    // script gets every page; and so for the WAD on standard input.
    args.erase(args.end() - 2);
    RunResult piped = runProgram(MAPSCOUT_PATH, samples.path(), "", args);
    EXPECT_EQ(piped.status, 0) << piped.err;
    // The pause prompts must be the only difference, so taking them out of the paused run has to
    // give this output exactly.
    EXPECT_EQ(piped.out, replaced(command.out, "<enter>? \n", "")) << pace;
    EXPECT_NE(piped.out.find("REJECT"), std::string::npos) << pace;
    // Standard input now carries the WAD and could not answer pauses as well, which is why this
    // follows the removal of --pause.
    args.back() = "-";
    RunResult standardInput = runProgram(MAPSCOUT_PATH, samples.path(), readFile(samples.dir().file("HEXSMALL.WAD")), args);
    EXPECT_EQ(standardInput.status, 0) << standardInput.err;
    EXPECT_EQ(standardInput.out, replaced(piped.out, "HEXSMALL.WAD", "-")) << pace;
  }
  // QUIT at a pause ends the program normally.
  RunResult quit =
      runProgram(MAPSCOUT_PATH, samples.path(), lines({"", "QUIT"}), {"--pause", "-p", "m", "HEXSMALL.WAD"});
  EXPECT_EQ(quit.status, 0);
  // The first pause gets an empty line and the second QUIT; nothing may be printed after that
  // answer.
  EXPECT_TRUE(quit.out.ends_with("<enter>? QUIT\n")) << quit.out;
}

}  // namespace
