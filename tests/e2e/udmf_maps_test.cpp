// UDMF (TEXTMAP) maps end to end: a map in UDMF form gives the report and
// the screens of its binary form; its namespace, not a BEHAVIOR lump, says
// whether it is a Hexen map; a TEXTMAP that breaks the grammar is counted
// up to the break, after a warning.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/map_records.h"
#include "tests/support/e2e_names.h"
#include "tests/support/screens.h"
#include "tools/udmf_conversion.h"
#include "tools/wad_builder.h"

namespace {

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// What MAPCENSUS showed and wrote for one WAD.
struct CensusRun {
  std::string screen;
  std::string report;
};

// MAPCENSUS on `wadBytes` saved as `wadName`, with `options` answered after the WAD's name.
CensusRun censusOf(const std::string& wadBytes, const std::string& wadName, const std::vector<std::string>& options) {
  TempDir dir;
  writeFile(dir.file(wadName), wadBytes);
  std::vector<std::string> answers = {"R.TXT", "n", wadName};
  answers.insert(answers.end(), options.begin(), options.end());
  answers.push_back("n");
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), lines(answers));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with(screens::kAnotherFile + "n\n")) << run.out;
  return {run.out, readFile(dir.file("R.TXT"))};
}

// MAPSCOUT's screen from the contains line's pause on, for `wadBytes` saved
// as `wadName`; `pauses` empty answers follow the pace.
std::string scoutScreenOf(const std::string& wadBytes, const std::string& wadName,
                          const std::vector<std::string>& options, const std::string& pace, size_t pauses) {
  TempDir dir;
  writeFile(dir.file(wadName), wadBytes);
  std::vector<std::string> answers = {wadName};
  answers.insert(answers.end(), options.begin(), options.end());
  answers.push_back(pace);
  answers.insert(answers.end(), pauses, "");
  answers.push_back("n");
  RunResult run = runProgram(MAPSCOUT_PATH, dir.path(), lines(answers));
  EXPECT_EQ(run.status, 0) << run.err;
  // Every pause answered, none left over for the last question, which would refuse it with a tone.
  EXPECT_EQ(occurrences(run.out, screens::kPause), pauses) << run.out;
  EXPECT_EQ(run.out.find('\a'), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with(screens::kViewAnotherFile + "n\n")) << run.out;
  size_t contains = run.out.find(" bytes.\n");
  EXPECT_NE(contains, std::string::npos) << run.out;
  return contains == std::string::npos ? "" : run.out.substr(contains);
}

// MAPSCOUT's directory line of an entry: " offset    size   NAME    ".
bool isDirectoryLine(std::string_view line) {
  auto number = [&line] {
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    line.remove_prefix(digits);
    return digits > 0;
  };
  auto blanks = [&line](std::string_view text) {
    if (!line.starts_with(text)) return false;
    line.remove_prefix(text.size());
    return true;
  };
  return blanks(" ") && number() && blanks("    ") && number() && blanks("   ") && line.size() == 9 &&
         line.ends_with('\n');
}

// The screen without MAPSCOUT's directory lines, which differ between the two forms of a map.
std::string withoutDirectoryLines(const std::string& screen) {
  std::string kept;
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    end = end == std::string::npos ? screen.size() : end + 1;
    std::string_view line(screen.data() + start, end - start);
    if (!isDirectoryLine(line)) kept += line;
    start = end;
  }
  return kept;
}

struct Sample {
  const char* name;
  size_t maps;
};
const Sample kSamples[] = {{"HEXSAMPL.WAD", 3}, {"HEXSMALL.WAD", 1}};

struct OptionSet {
  std::vector<std::string> answers;
  size_t pages;  // map pages per map in MAPSCOUT, the skill groups chosen
};
const OptionSet kOptionSets[] = {
    {{"s", "f", "1"}, 1},
    {{"c", "fc", "c", "7"}, 3},
    {{"d", "fcm", "m", "6"}, 2},
    {{"s", "m", "5"}, 2},
    {{"c", "cm", "m", "4"}, 2},
};

std::string sampleBytes(const char* name) { return readFile(std::string(SAMPLES_DIR) + "/" + name); }

TEST(UdmfMaps, BothFormsOfTheSamplesGiveTheSameReport) {
  for (const Sample& sample : kSamples) {
    const std::string binary = sampleBytes(sample.name);
    const std::string udmf = wadbuilder::udmfWadOf(binary);
    ASSERT_NE(udmf.find("TEXTMAP"), std::string::npos);
    for (const OptionSet& options : kOptionSets) {
      const std::string what = std::string(sample.name) + " " + options.answers[0] + options.answers[1];
      CensusRun fromBinary = censusOf(binary, sample.name, options.answers);
      CensusRun fromUdmf = censusOf(udmf, sample.name, options.answers);
      // A census that counted nothing would match too: every map has its blocks.
      EXPECT_EQ(occurrences(fromBinary.report, "\r\nSKILL: "), sample.maps * options.pages) << what;
      EXPECT_EQ(occurrences(fromBinary.report, "\r\nMOVERS : "), sample.maps) << what;
      EXPECT_EQ(fromUdmf.report, fromBinary.report) << what;
      EXPECT_EQ(fromUdmf.screen.find("NOT A HEXEN MAP"), std::string::npos) << what;
      EXPECT_EQ(fromUdmf.screen.find("DAMAGED"), std::string::npos) << what;
    }
  }
}

TEST(UdmfMaps, BothFormsOfTheSamplesShowTheSamePages) {
  for (const Sample& sample : kSamples) {
    const std::string binary = sampleBytes(sample.name);
    const std::string udmf = wadbuilder::udmfWadOf(binary);
    for (const OptionSet& options : kOptionSets) {
      // After the contains line; per map, between the pages, after them, after
      // the lines, the movers and REJECT; at MAPINFO.
      const size_t pauses = 1 + sample.maps * (options.pages - 1 + 4) + 1;
      for (const char* pace : {"f", "m"}) {
        const std::string what = std::string(sample.name) + " " + options.answers[0] + options.answers[1] + " " + pace;
        std::string fromBinary = scoutScreenOf(binary, sample.name, options.answers, pace, pauses);
        std::string fromUdmf = scoutScreenOf(udmf, sample.name, options.answers, pace, pauses);
        EXPECT_EQ(occurrences(fromBinary, "MOVERS : "), sample.maps) << what;
        // The contains line gives the length, which differs.
        fromBinary.erase(0, fromBinary.find('\n'));
        fromUdmf.erase(0, fromUdmf.find('\n'));
        if (std::string(pace) == "f") {
          EXPECT_EQ(fromUdmf, fromBinary) << what;
        } else {
          EXPECT_EQ(withoutDirectoryLines(fromUdmf), withoutDirectoryLines(fromBinary)) << what;
          EXPECT_NE(withoutDirectoryLines(fromBinary), fromBinary) << what;
        }
      }
    }
  }
}

// MAPCENSUS's command line on `wadBytes` saved as `wadName`: its standard output.
std::string commandLineOutputOf(const std::string& wadBytes, const std::string& wadName,
                                std::vector<std::string> args) {
  TempDir dir;
  writeFile(dir.file(wadName), wadBytes);
  args.push_back(wadName);
  RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return run.out;
}

TEST(UdmfMaps, BothFormsOfTheSamplesGiveTheSameCommandLineOutput) {
  const std::vector<std::vector<std::string>> argumentSets = {
      {"-f", "json"},
      {"-f", "json", "-m", "s", "-c", "m", "-s", "3"},
      {"-f", "json", "-m", "d", "-c", "fc", "--own", "c", "-s", "6"},
      {"-f", "csv"},
      {"-f", "text", "-m", "c", "-c", "cm", "--own", "m", "-s", "4"},
  };
  for (const Sample& sample : kSamples) {
    const std::string binary = sampleBytes(sample.name);
    const std::string udmf = wadbuilder::udmfWadOf(binary);
    for (const std::vector<std::string>& args : argumentSets) {
      const std::string what = std::string(sample.name) + " " + args[1] + " " + std::to_string(args.size());
      const std::string fromBinary = commandLineOutputOf(binary, sample.name, args);
      // Both files have one name, so even the names in the output agree.
      EXPECT_EQ(commandLineOutputOf(udmf, sample.name, args), fromBinary) << what;
      if (args[1] == "json") {
        EXPECT_EQ(occurrences(fromBinary, "\"movers\":"), sample.maps) << what << fromBinary;
        EXPECT_EQ(occurrences(fromBinary, "\"movers\":null"), 0u) << what << fromBinary;
      }
    }
  }
}

// One map in both forms: records, the namespace its TEXTMAP names, and
// whether its binary form holds a BEHAVIOR lump.
struct TwoFormMap {
  std::string marker;
  std::string udmfNamespace;
  std::vector<wadbuilder::Thing> things;
  std::vector<wadbuilder::Linedef> lines;
  std::vector<wadbuilder::Sector> sectors;
  bool behavior = true;
};

std::string textmapOf(const TwoFormMap& map) {
  std::string text = wadbuilder::textmapOf(wadbuilder::BinaryMap{
      wadbuilder::thingsLump(map.things), wadbuilder::linedefsLump(map.lines), "", "",
      wadbuilder::sectorsLump(map.sectors)});
  const std::string hexen = "namespace = \"hexen\";";
  text.replace(text.find(hexen), hexen.size(), "namespace = \"" + map.udmfNamespace + "\";");
  return text;
}

// The binary form with a REJECT lump; the UDMF form keeps REJECT and has no BEHAVIOR.
std::string binaryWadOf(const std::vector<TwoFormMap>& maps) {
  wadbuilder::WadBuilder wad;
  for (const TwoFormMap& map : maps) {
    wad.add(map.marker, "")
        .add("THINGS", wadbuilder::thingsLump(map.things))
        .add("LINEDEFS", wadbuilder::linedefsLump(map.lines))
        .add("SECTORS", wadbuilder::sectorsLump(map.sectors))
        .add("REJECT", std::string(3, '\0'));
    if (map.behavior) wad.add("BEHAVIOR", "");
  }
  return wad.bytes();
}

std::string udmfWadOf(const std::vector<TwoFormMap>& maps) {
  wadbuilder::WadBuilder wad;
  for (const TwoFormMap& map : maps) {
    wad.add(map.marker, "").add("TEXTMAP", textmapOf(map)).add("REJECT", std::string(3, '\0')).add("ENDMAP", "");
  }
  return wad.bytes();
}

using testing_support::line;
using testing_support::sector;
using testing_support::thing;

TEST(UdmfMaps, TheNamespaceDecidesAndAnyEntryIsAMarker) {
  // An odd marker name, a namespace of another game, one in another case.
  const std::vector<TwoFormMap> maps = {
      {"64DM3", "hexen", {thing(10030), thing(8031)}, {line(74), line(13, 4)}, {sector(201)}},
      {"MAP02", "Heretic", {thing(10030)}, {line(74)}, {sector(201)}, false},
      {"MAP03", "ZDoom", {thing(10060), thing(10060)}, {line(75), line(70)}, {sector(224), sector(0)}},
  };
  const std::vector<std::string> options = {"c", "fc", "c", "7"};
  CensusRun fromBinary = censusOf(binaryWadOf(maps), "ODD.WAD", options);
  CensusRun fromUdmf = censusOf(udmfWadOf(maps), "ODD.WAD", options);
  EXPECT_EQ(fromUdmf.report, fromBinary.report);

  const std::string notHexen = "MAP02 IN ODD.WAD IS NOT A HEXEN MAP -- NOT COUNTED";
  // Right after the marker's name line; of the map, only its REJECT line is written.
  EXPECT_NE(fromUdmf.screen.find("\nMAP02   \n" + notHexen + "\nTEXTMAP \nREJECT  \nENDMAP  \nMAP03   \n"),
            std::string::npos)
      << fromUdmf.screen;
  EXPECT_NE(fromUdmf.report.find("\r\n" + notHexen + "\r\nREJECT HAS  3      BYTES \r\n\r\n"), std::string::npos)
      << fromUdmf.report;
  // 64DM3 and MAP03 are counted, three blocks each; 64DM3 names no map number.
  EXPECT_EQ(occurrences(fromUdmf.report, "\r\nSKILL: "), 6u);
  EXPECT_TRUE(fromUdmf.report.starts_with("\r\n\r\n\r\n\r\n\r\n% $ ODD.WAD\r\n\r\nSKILL: ")) << fromUdmf.report;
  EXPECT_NE(fromUdmf.report.find("EXITS :  1       ENDS :   0       CRUSHERS :  0       TELEPORTERS :  0  \r\n"
                                 "DOORS : F\r\nMOVERS :  1     \r\nREJECT"),
            std::string::npos)
      << fromUdmf.report;
  EXPECT_NE(fromUdmf.report.find("EXITS :  0       ENDS :   1       CRUSHERS :  0       TELEPORTERS :  1  \r\n"
                                 "DOORS :\r\nMOVERS :  1     \r\nREJECT"),
            std::string::npos)
      << fromUdmf.report;

  // The command line's values too: MAP02 among the maps not counted.
  const std::string json = commandLineOutputOf(udmfWadOf(maps), "ODD.WAD", {"-f", "json"});
  EXPECT_EQ(json, commandLineOutputOf(binaryWadOf(maps), "ODD.WAD", {"-f", "json"}));
  EXPECT_EQ(occurrences(json, "\"not_hexen_maps\":[\"MAP02\"]"), 2u) << json;

  // MAPSCOUT, fast: the same screens, and no page or pause for MAP02 but its REJECT's.
  const size_t pauses = 1 + 2 * (2 + 4) + 1;
  std::string scoutBinary = scoutScreenOf(binaryWadOf(maps), "ODD.WAD", options, "f", pauses);
  std::string scoutUdmf = scoutScreenOf(udmfWadOf(maps), "ODD.WAD", options, "f", pauses);
  scoutBinary.erase(0, scoutBinary.find('\n'));
  scoutUdmf.erase(0, scoutUdmf.find('\n'));
  EXPECT_EQ(scoutUdmf, scoutBinary);
  EXPECT_NE(scoutUdmf.find(notHexen + "\nREJECT HAS  3  BYTES.\n" + screens::kPause + "\n\f"), std::string::npos)
      << scoutUdmf;
}

// Both forms of a map go by the entry before its lumps, whatever its name:
// in JSON, CSV and the pictures' names. Things of types the game does not
// define are counted by type, per skill group.
TEST(UdmfMaps, EveryMapIsNamedByItsMarkerAndForeignThingsAreCounted) {
  const std::vector<TwoFormMap> maps = {
      {"64DM3",
       "hexen",
       {thing(10030), thing(3004), thing(3004), thing(2001, 0x07E1), thing(20000), thing(8031)},
       {line(74)},
       {sector(0)}},
      {"DM4X", "heretic", {thing(3004)}, {line(74)}, {sector(0)}, false},
  };
  for (const std::string form : {"binary", "udmf"}) {
    const std::string wad = form == "binary" ? binaryWadOf(maps) : udmfWadOf(maps);
    const std::string json = commandLineOutputOf(wad, "ODD.WAD", {"-f", "json"});
    const nlohmann::json object = nlohmann::json::parse(json);
    EXPECT_EQ(object["marker"], "64DM3") << form;
    EXPECT_EQ(object["map"], "") << form;
    EXPECT_EQ(object["not_hexen_maps"], (nlohmann::json{"DM4X"})) << form;
    // In ascending order of number, not of text ("20000" before "3004").
    EXPECT_NE(json.find(R"("unknown_types":{"2001":1,"3004":2,"20000":1}})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("unknown_types":{"3004":2,"20000":1}})"), std::string::npos) << json;
    EXPECT_EQ(object["skills"][0]["types"], (nlohmann::json{{"ETT", 1}})) << form;

    const std::string csv = commandLineOutputOf(wad, "ODD.WAD", {"-f", "csv", "-s", "6"});
    EXPECT_NE(csv.find(",not_hexen_maps,marker,unknown_things\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",DM4X,64DM3,4\n"), std::string::npos) << form << csv;
    EXPECT_NE(csv.find(",DM4X,64DM3,3\n"), std::string::npos) << form << csv;

    TempDir dir;
    writeFile(dir.file("ODD.WAD"), wad);
    RunResult run = runProgram(MAPCENSUS_PATH, dir.path(), "", {"-q", "-s", "1", "--pictures", "pics", "ODD.WAD"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("pics/ODD-64DM3-SKILL1.svg"))) << form;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("pics")), {}), 2) << form;
    EXPECT_NE(readFile(dir.file("pics/index.html")).find("64DM3"), std::string::npos) << form;
  }
}

TEST(UdmfMaps, ASyntaxErrorMidwayCountsTheBlocksBeforeItAfterAWarning) {
  const std::string textmap =
      "namespace = \"hexen\";\n"
      "thing { type = 10030; skill1 = true; single = true; class1 = true; }\n"
      "linedef { special = 74; }\n"
      "/* a comment\n   over two lines */\n"
      "sector { special = 201; }\n"
      "sector { special = ; }\n"
      "thing { type = 10030; skill1 = true; single = true; class1 = true; }\n";
  const std::string udmf = wadbuilder::WadBuilder()
                               .add("MAP01", "")
                               .add("TEXTMAP", textmap)
                               .add("ENDMAP", "")
                               .bytes();
  // The blocks closed before the error, in binary form.
  const std::string binary = wadbuilder::WadBuilder()
                                 .add("MAP01", "")
                                 .add("THINGS", wadbuilder::thingsLump({thing(10030, 0x0121)}))
                                 .add("LINEDEFS", wadbuilder::linedefsLump({line(74)}))
                                 .add("SECTORS", wadbuilder::sectorsLump({sector(201)}))
                                 .add("BEHAVIOR", "")
                                 .bytes();
  const std::string warning = "DAMAGED LUMP TEXTMAP -- SYNTAX ERROR AT LINE 7";
  const std::vector<std::string> options = {"s", "f", "1"};
  CensusRun fromUdmf = censusOf(udmf, "CUT.WAD", options);
  CensusRun fromBinary = censusOf(binary, "CUT.WAD", options);
  // The warning is on the screen only, before the TEXTMAP's census.
  EXPECT_EQ(fromUdmf.report, fromBinary.report);
  EXPECT_EQ(fromUdmf.report.find("DAMAGED"), std::string::npos);
  EXPECT_NE(fromUdmf.report.find("\r\nMOVERS :  1     \r\n"), std::string::npos) << fromUdmf.report;
  EXPECT_NE(fromUdmf.screen.find("\nMAP01   \n" + warning + "\n\n\n& CUT.WAD\nMAP01\n"), std::string::npos)
      << fromUdmf.screen;
  EXPECT_NE(fromUdmf.screen.find("\nKEYS:\nTEXTMAP \nENDMAP  \n"), std::string::npos) << fromUdmf.screen;
  // One ETT counted, not two.
  EXPECT_NE(fromUdmf.screen.find("MONSTERS\n" + screens::kMonsterHeading + "\n 1   0 "), std::string::npos)
      << fromUdmf.screen;

  // MAPSCOUT: at the top of the page, which clears what came before.
  std::string scout = scoutScreenOf(udmf, "CUT.WAD", options, "f", 1 + 3);
  EXPECT_NE(scout.find("\f" + warning + "\n& CUT.WAD\nMAP01\n"), std::string::npos) << scout;
  EXPECT_NE(scout.find("\nMOVERS :  1 \n"), std::string::npos) << scout;
}

}  // namespace
