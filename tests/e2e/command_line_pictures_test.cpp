// MAPCENSUS --pictures end to end on the samples: the files it writes, the
// index that lists them with the census's numbers, and the runs that cannot
// write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/e2e_names.h"
#include "tools/udmf_conversion.h"

namespace {

// Runs MAPCENSUS with --pictures in temporary folders and checks three things against each other:
// the files in the picture folder, the index page that lists them, and the census printed as JSON.
// A small text scanner turns the index into one record per figure. Those records are compared in
// order, while folder contents are compared as sets, because a directory has no fixed order. Later
// tests cover PNG output, UDMF maps, archives, and folders or single pictures that cannot be
// written.
const std::string kSamples = SAMPLES_DIR;

// A temporary folder holding a copy of the samples.
class SampleDir {
 public:
  SampleDir() {
    for (const char* name : {"HEXSAMPL.WAD", "HEXSMALL.WAD", "HEXKEEP.WAD", "SAMPLES.DIR"}) {
      std::filesystem::copy_file(kSamples + "/" + name, dir_.file(name));
    }
  }
  std::string path() const { return dir_.path().string(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
};

// The names of the files in a folder, sorted.
std::set<std::string> filesIn(const std::string& folder) {
  // Takes the folder's own entries without going down into subfolders; a subfolder's name counts
  // like a file's. A folder that does not exist makes the iterator throw.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// One picture of index.html: its file and the numbers beside it, by label.
struct IndexFigure {
  std::string src;
  // The cell text as it stands between the tags, leading spaces included. The test reads it with
  // at(), so a label missing from the page throws instead of passing as empty.
  std::map<std::string, std::string> numbers;
};

// Searches for the literal tags, so a change in the page's markup, even an added attribute, must
// be followed here. The search resumes at the closing tag; without one the figure runs to the end
// of the page and the loop stops after it.
std::vector<IndexFigure> indexFigures(const std::string& html) {
  std::vector<IndexFigure> figures;
  size_t at = 0;
  while ((at = html.find("<figure>", at)) != std::string::npos) {
    size_t end = html.find("</figure>", at);
    std::string figure = html.substr(at, end - at);
    at = end;
    IndexFigure parsed;
    size_t src = figure.find("<img src=\"");
    if (src != std::string::npos) {
      src += 10;
      parsed.src = figure.substr(src, figure.find('"', src) - src);
    }
    size_t row = 0;
    while ((row = figure.find("<tr><th>", row)) != std::string::npos) {
      // 8 and 9 are the lengths of the two tag pairs. In a row at position 0 with label Exits and
      // value 1, the label runs from 8 to 13 and the value from 22 to 23.
      size_t label = row + 8;
      size_t labelEnd = figure.find("</th><td>", label);
      size_t value = labelEnd + 9;
      size_t valueEnd = figure.find("</td>", value);
      parsed.numbers[figure.substr(label, labelEnd - label)] = figure.substr(value, valueEnd - value);
      row = valueEnd;
    }
    figures.push_back(parsed);
  }
  return figures;
}

// Takes both shapes the census uses, an object of counts by name and a plain array, for which
// items() gives positions as names. Coop starts of 1, 1, 1, 1 give 4.
uint64_t sumOf(const nlohmann::json& counts) {
  uint64_t total = 0;
  for (const auto& [name, count] : counts.items()) total += count.get<uint64_t>();
  return total;
}

// Puts a space before every letter, the first too, because the index cell is compared exactly: the
// key S gives " S", and no keys give an empty text.
std::string doorLetters(const nlohmann::json& keys) {
  std::string letters;
  for (const auto& key : keys) letters += " " + key.get<std::string>();
  return letters;
}

TEST(CommandLinePictures, APicturePerMapAndGroupListedInTheIndexWithTheCensusNumbers) {
  SampleDir samples;
  // Skill choice 6 covers groups 1 and 3, so the three maps of HEXSAMPL and the one of HEXKEEP
  // make eight pictures.
  const std::vector<std::string> options = {"-m", "c", "-c", "fc", "--own", "c", "-s", "6"};
  auto args = [&options](std::vector<std::string> more) {
    std::vector<std::string> all = options;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  RunResult plain = runProgram(MAPCENSUS_PATH, samples.path(), "", args({"-f", "json", "HEXSAMPL.WAD", "hexkeep.wad"}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The folder is made, parents and all.
  RunResult run = runProgram(MAPCENSUS_PATH, samples.path(), "",
                             args({"-f", "json", "--pictures", "out/pics", "HEXSAMPL.WAD", "hexkeep.wad"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The census on standard output is what it is without pictures.
  EXPECT_EQ(run.out, plain.out);

  // One list serves two checks: with index.html added it must equal the folder's contents, and in
  // this order it must equal the index.
  const std::vector<std::string> expected = {
      "HEXSAMPL-MAP01-SKILL1.svg", "HEXSAMPL-MAP01-SKILL3.svg", "HEXSAMPL-MAP02-SKILL1.svg",
      "HEXSAMPL-MAP02-SKILL3.svg", "HEXSAMPL-E1M1-SKILL1.svg",  "HEXSAMPL-E1M1-SKILL3.svg",
      "HEXKEEP-MAP01-SKILL1.svg",  "HEXKEEP-MAP01-SKILL3.svg"};
  std::set<std::string> files(expected.begin(), expected.end());
  files.insert("index.html");
  const std::string pics = samples.file("out/pics");
  EXPECT_EQ(filesIn(pics), files);
  for (const std::string& name : expected) {
    std::string svg = readFile(pics + "/" + name);
    EXPECT_TRUE(svg.starts_with("<?xml")) << name;
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << name;
  }

  // The index shows the pictures in the walk's order, each with the numbers
  // the census gave for its map and group.
  std::vector<IndexFigure> figures = indexFigures(readFile(pics + "/index.html"));
  std::vector<std::string> shown;
  for (const IndexFigure& figure : figures) shown.push_back(figure.src);
  EXPECT_EQ(shown, expected);
  std::istringstream json(run.out);
  size_t figure = 0;
  // Each output line is one section. The figure counter runs on across sections, so with two
  // groups each the second section starts at figure 2.
  for (std::string line; std::getline(json, line);) {
    nlohmann::json section = nlohmann::json::parse(line);
    for (const nlohmann::json& skill : section["skills"]) {
      // Stops before reading past an index with too few figures; the comparison after the loop
      // catches one with too many.
      ASSERT_LT(figure, figures.size());
      const IndexFigure& shownFigure = figures[figure++];
      std::string wad = section["wad"].get<std::string>();
      // The report's map label may name the map number after an episode marker ("E1M1 MAP02").
      std::string map = section["map"].get<std::string>();
      // Drops the four characters of ".WAD" and cuts the map label at its first space:
      // HEXSAMPL.WAD, "E1M1 MAP02" and group 3 give HEXSAMPL-E1M1-SKILL3.svg. A label with no
      // space stays whole, since find gives npos.
      EXPECT_EQ(shownFigure.src, wad.substr(0, wad.size() - 4) + "-" + map.substr(0, map.find(' ')) + "-SKILL" +
                                     std::to_string(skill["group"].get<int>()) + ".svg");
      const std::map<std::string, std::string>& numbers = shownFigure.numbers;
      EXPECT_EQ(numbers.at("Coop starts"), std::to_string(sumOf(skill["coop_starts"]))) << shownFigure.src;
      EXPECT_EQ(numbers.at("Deathmatch starts"), std::to_string(skill["deathmatch_starts"].get<uint64_t>()))
          << shownFigure.src;
      EXPECT_EQ(numbers.at("Monsters"), std::to_string(sumOf(skill["monsters"]))) << shownFigure.src;
      EXPECT_EQ(numbers.at("Ammunition"), std::to_string(sumOf(skill["ammo"]))) << shownFigure.src;
      EXPECT_EQ(numbers.at("Other"), std::to_string(sumOf(skill["other"]))) << shownFigure.src;
      EXPECT_EQ(numbers.at("Items"), std::to_string(sumOf(skill["items"]))) << shownFigure.src;
      EXPECT_EQ(numbers.at("Health"), std::to_string(skill["health"].get<int64_t>())) << shownFigure.src;
      EXPECT_EQ(numbers.at("Armor"), std::to_string(skill["armor"].get<int64_t>())) << shownFigure.src;
      // These values belong to the section, not to the group, so both pictures of a map must show
      // the same ones.
      EXPECT_EQ(numbers.at("Exits"), std::to_string(section["exits"].get<uint64_t>())) << shownFigure.src;
      EXPECT_EQ(numbers.at("Teleporters"), std::to_string(section["teleporters"].get<uint64_t>())) << shownFigure.src;
      EXPECT_EQ(numbers.at("Locked doors"), doorLetters(section["locked_door_keys"])) << shownFigure.src;
      EXPECT_EQ(numbers.at("Movers"), std::to_string(section["movers"].get<uint64_t>())) << shownFigure.src;
    }
  }
  EXPECT_EQ(figure, figures.size());
}

TEST(CommandLinePictures, PngFromAListingAndTheFilesTheRunNames) {
  SampleDir samples;
  // HEXSMALL twice, after the listing that names it: its names are kept apart.
  RunResult run = runProgram(MAPCENSUS_PATH, samples.path(), "",
                             {"-q", "-s", "2", "--pictures", "pics", "--picture-format", "png", "-l", "SAMPLES.DIR",
                              "NOPE.WAD", "HEXSMALL.WAD"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "mapcensus: NOPE.WAD: MISSPELLED OR MISSING FILE\n");
  EXPECT_EQ(run.out, "");
  // The listing comes first, so its HEXSMALL takes the plain name and the one named directly gets
  // "-2".
  const std::vector<std::string> expected = {"HEXSAMPL-MAP01-SKILL2.png", "HEXSAMPL-MAP02-SKILL2.png",
                                             "HEXSAMPL-E1M1-SKILL2.png", "HEXSMALL-MAP01-SKILL2.png",
                                             "HEXSMALL-MAP01-SKILL2-2.png"};
  std::set<std::string> files(expected.begin(), expected.end());
  files.insert("index.html");
  EXPECT_EQ(filesIn(samples.file("pics")), files);
  for (const std::string& name : expected) {
    std::string png = readFile(samples.file("pics/" + name));
    // A PNG opens with 8 bytes of signature, 4 of chunk length, 4 of chunk name and 8 of width and
    // height, 24 in all. The expected header below needs its explicit length, because its zero
    // bytes would otherwise end the string.
    ASSERT_GT(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
    // The header chunk's width and height, big-endian: 1200 by 900.
    EXPECT_EQ(png.substr(12, 12), std::string("IHDR\0\0\x04\xB0\0\0\x03\x84", 12)) << name;
  }
  std::vector<std::string> shown;
  for (const IndexFigure& figure : indexFigures(readFile(samples.file("pics/index.html")))) shown.push_back(figure.src);
  EXPECT_EQ(shown, expected);
}

TEST(CommandLinePictures, UdmfMapsGiveThePicturesOfTheirBinaryForm) {
  SampleDir binary;
  TempDir udmf;
  for (const char* name : {"HEXSAMPL.WAD", "HEXKEEP.WAD"}) {
    // The converted WADs keep their file names, because those names go into the picture names and
    // the index, which must match too.
    writeFile(udmf.file(name), wadbuilder::udmfWadOf(readFile(binary.file(name))));
  }
  const std::vector<std::string> args = {"-q", "-m", "d", "-c", "cm", "--own", "m", "-s", "5",
                                         "--pictures", "pics", "HEXSAMPL.WAD", "HEXKEEP.WAD"};
  RunResult fromBinary = runProgram(MAPCENSUS_PATH, binary.path(), "", args);
  RunResult fromUdmf = runProgram(MAPCENSUS_PATH, udmf.path().string(), "", args);
  ASSERT_EQ(fromBinary.status, 0) << fromBinary.err;
  ASSERT_EQ(fromUdmf.status, 0) << fromUdmf.err;
  const std::set<std::string> files = filesIn(binary.file("pics"));
  // Four maps with two groups each, and the index. The count keeps two empty folders from passing
  // as equal.
  EXPECT_EQ(files.size(), 9u);
  ASSERT_EQ(filesIn(udmf.file("pics")), files);
  for (const std::string& name : files) {
    EXPECT_EQ(readFile(udmf.file("pics/" + name)), readFile(binary.file("pics/" + name))) << name;
  }
}

TEST(CommandLinePictures, AnArchivesWadsAreDrawnUnderTheirArchiveNames) {
  SampleDir samples;
  // The text entry between the two WADs must add no picture. Names inside the archive keep their
  // lower case in the picture names.
  testing_support::writeZip(samples.file("MAPS.PK3"), {{"maps/hexkeep.wad", readFile(samples.file("HEXKEEP.WAD"))},
                                                       {"MAPINFO.txt", "map 1 \"ONE\"\n"},
                                                       {"maps/small.wad", readFile(samples.file("HEXSMALL.WAD"))}});
  RunResult run = runProgram(MAPCENSUS_PATH, samples.path(), "", {"-q", "-s", "3", "--pictures", "pics", "MAPS.PK3"});
  ASSERT_EQ(run.status, 0) << run.err;
  // "MAPS.PK3:maps/hexkeep.wad": the colon and the slash made "_", the ".wad" left out.
  const std::vector<std::string> expected = {"MAPS.PK3_maps_hexkeep-MAP01-SKILL3.svg",
                                             "MAPS.PK3_maps_small-MAP01-SKILL3.svg"};
  std::vector<std::string> shown;
  for (const IndexFigure& figure : indexFigures(readFile(samples.file("pics/index.html")))) shown.push_back(figure.src);
  EXPECT_EQ(shown, expected);
  std::set<std::string> files(expected.begin(), expected.end());
  files.insert("index.html");
  EXPECT_EQ(filesIn(samples.file("pics")), files);
}

struct FolderCase {
  const char* what;
  std::vector<std::string> args;
  std::string err;
};

TEST(CommandLinePictures, AFolderThatCannotBeMadeOrWrittenIsOneLineAndStatusOne) {
  const FolderCase cases[] = {
      {"a file where the folder should be", {"--pictures", "HEXSMALL.WAD", "HEXSMALL.WAD"},
       "mapcensus: cannot make HEXSMALL.WAD: Not a directory\n"},
      {"a folder below a file", {"-o", "report.txt", "--pictures", "SAMPLES.DIR/pics", "HEXSMALL.WAD"},
       "mapcensus: cannot make SAMPLES.DIR/pics: Not a directory\n"},
      {"an index that cannot be written", {"--pictures", "taken", "HEXSMALL.WAD"},
       "mapcensus: cannot write taken/index.html: Is a directory\n"},
  };
  SampleDir samples;
  // The folder exists and only the index is blocked, by a folder of the same name, so this case
  // gets past the making of the folder.
  std::filesystem::create_directories(samples.file("taken/index.html"));
  for (const FolderCase& c : cases) {
    RunResult run = runProgram(MAPCENSUS_PATH, samples.path(), "", c.args);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    // Found before any WAD is examined.
    EXPECT_EQ(run.out, "") << c.what;
  }
  // The second case also names a report; its failure must not leave that file behind.
  EXPECT_FALSE(std::filesystem::exists(samples.file("report.txt")));
}

// A name that cannot be made loses that picture only: the rest are drawn.
TEST(CommandLinePictures, APictureThatCannotBeMadeIsLeftOutAndTheIndexKeepsTheOthers) {
  SampleDir samples;
  // A folder in the place of one picture makes writing that one fail while the others stay free.
  // It also appears in the folder check at the end, since filesIn counts folders.
  std::filesystem::create_directories(samples.file("pics/HEXSAMPL-MAP02-SKILL1.svg"));
  RunResult run = runProgram(MAPCENSUS_PATH, samples.path(), "",
                             {"-q", "-s", "1", "--pictures", "pics", "HEXSAMPL.WAD", "HEXSMALL.WAD"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "mapcensus: cannot write pics/HEXSAMPL-MAP02-SKILL1.svg: Is a directory\n");
  std::vector<std::string> shown;
  for (const IndexFigure& figure : indexFigures(readFile(samples.file("pics/index.html")))) shown.push_back(figure.src);
  EXPECT_EQ(shown, (std::vector<std::string>{"HEXSAMPL-MAP01-SKILL1.svg", "HEXSAMPL-E1M1-SKILL1.svg",
                                             "HEXSMALL-MAP01-SKILL1.svg"}));
  // Nothing else, not even the failed picture's temporary file.
  EXPECT_EQ(filesIn(samples.file("pics")),
            (std::set<std::string>{"HEXSAMPL-MAP01-SKILL1.svg", "HEXSAMPL-MAP02-SKILL1.svg", "HEXSAMPL-E1M1-SKILL1.svg",
                                   "HEXSMALL-MAP01-SKILL1.svg", "index.html"}));
}

}  // namespace
