/*
 * Runs TEXTMAP lumps through tallyTextmap and checks that things, lines and sectors count as they
 * would in a binary map. Most tests hand a piece of text to counted, which returns the outcome and
 * the whole census as one short string, so that one comparison covers every count. The outcome
 * tells whether the namespace is a Hexen one and on which line a syntax error stopped the tally.
 * Larger tests compare sample WADs in both forms under many options and follow the geometry that a
 * sink receives during the tally.
 */
#include "census/textmap_census.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "udmf/textmap_parser.h"
#include "tests/support/lump_fixture.h"
#include "tests/support/program_run.h"
#include "tools/udmf_conversion.h"
#include "tools/wad_builder.h"
#include "tools/wad_builder_map_lumps.h"

namespace census {
namespace {

using testing_support::LumpFixture;
using wad::DirectoryEntry;

// Mode 0 is single, 1 cooperative. Classes 0 to 6 stand for F, C, M, FC, CM, FM, FCM. A skill
// choice of 7 takes all three skill groups and 6 takes groups 1 and 3, as the cases below show.
ExaminationOptions optionsFor(int playerMode, int classChoice, int16_t skillChoice) {
  ExaminationOptions options;
  options.playerMode = playerMode;
  options.classChoice = classChoice;
  options.skillChoice = skillChoice;
  return options;
}

// What a census holds, in short: every non-zero thing count as "group:SLOT=n",
// then exits, ends, crushers, teleporters, keys and movers.
std::string summary(const ThingCensus& things, const LineCensus& lines) {
  std::string text;
  for (int group = 1; group <= 3; ++group) {
    for (CatalogueRow row : {CatalogueRow::starts, CatalogueRow::monsters, CatalogueRow::ammo, CatalogueRow::other,
                             CatalogueRow::items, CatalogueRow::keys}) {
      for (const CatalogueSlot& slot : ThingCatalogue::slots(row)) {
        // Zero counts are left out, so an unexpected count shows up as extra text and fails the
        // comparison.
        if (uint32_t n = things.count(group, slot)) {
          text += std::to_string(group) + ":" + std::string(slot.heading) + "=" + std::to_string(n) + " ";
        }
      }
    }
  }
  // This part is written even when all is zero, which is why an empty census reads as kNothing and
  // not as an empty string.
  text += "| E" + std::to_string(lines.exits) + " N" + std::to_string(lines.ends) + " C" +
          std::to_string(lines.crushers) + " T" + std::to_string(lines.teleporters) + " K'" +
          lockedKeyTexts(lines) + "' M" + std::to_string(lines.movers);
  return text;
}

struct Counted {
  TextmapOutcome outcome;
  std::string census;
};

// The default options are the widest for a single player: every class and every skill group. Tests
// that do not depend on the options leave them out.
Counted counted(const std::string& textmap, const ExaminationOptions& options = optionsFor(0, 6, 7)) {
  LumpFixture fixture(textmap, "TEXTMAP");
  ThingCensus things;
  LineCensus lines;
  // Left from an earlier map: the TEXTMAP's lines and sectors start from zero.
  lines.exits = lines.movers = 9;
  lines.lockedKeys[11] = true;
  TextmapOutcome outcome = tallyTextmap(fixture.reader, fixture.context.entry, options, things, lines);
  return Counted{outcome, summary(things, lines)};
}

const std::string kHexen = "namespace = \"hexen\";\n";
// Present everywhere but in skill: an ettin with only the given skill fields.
std::string ettin(const std::string& skills) {
  return "thing { type = 10030; class1 = true; single = true; " + skills + " }\n";
}

// Also the tail of every expected text that has things but no lines or sectors. It is a plain
// pointer, so it has to be made a std::string before a literal can be joined to it.
const char* const kNothing = "| E0 N0 C0 T0 K'' M0";

TEST(TextmapCensusTest, FlagsWordOfTheThingFields) {
  struct FlagCase {
    udmf::ThingPresence field;
    uint16_t bit;
  };
  // Five skill fields share three bits, because a binary thing knows only three skill groups:
  // skill1 and skill2 both give 0x0001, skill4 and skill5 both give 0x0004. Classes and modes have
  // a bit each.
  const FlagCase cases[] = {{udmf::ThingPresence::skill1, 0x0001}, {udmf::ThingPresence::skill2, 0x0001},
                            {udmf::ThingPresence::skill3, 0x0002}, {udmf::ThingPresence::skill4, 0x0004},
                            {udmf::ThingPresence::skill5, 0x0004}, {udmf::ThingPresence::class1, 0x0020},
                            {udmf::ThingPresence::class2, 0x0040}, {udmf::ThingPresence::class3, 0x0080},
                            {udmf::ThingPresence::single, 0x0100}, {udmf::ThingPresence::coop, 0x0200},
                            {udmf::ThingPresence::dm, 0x0400}};
  for (const FlagCase& c : cases) {
    udmf::TextmapThing thing;
    // The presence word has one bit for each field, at the position of the field's enum value, so
    // each case sets a single field.
    thing.presence = static_cast<uint16_t>(1u << static_cast<unsigned>(c.field));
    EXPECT_EQ(hexenThingFlags(thing), c.bit) << static_cast<int>(c.field);
  }
  udmf::TextmapThing all;
  // All eleven fields together give 0x0007 for the skills, 0x00E0 for the classes and 0x0700 for
  // the modes, that is 0x07E7. Bits 0x0008 and 0x0010 belong to no presence field and must stay
  // clear.
  all.presence = 0x07FF;
  EXPECT_EQ(hexenThingFlags(all), 0x07E7);
}

TEST(TextmapCensusTest, FieldsCountAsTheRecordsOfABinaryMap) {
  struct MappingCase {
    const char* what;
    std::string text;
    ExaminationOptions options;
    std::string census;
  };
  // The values out of range are chosen so that cutting them to the width of a binary field would
  // make them count: 75566 is 65536 + 10030 and -55506 is 10030 - 65536, both the ettin; 330 is
  // 256 + 74, an exit; the argument 260 is 256 + 4, key F. Sector specials are the exception,
  // where the low byte does decide: 0x1C9 is 457, low byte 201. Numbers may also be hexadecimal or
  // octal: 0x2A is 42, a crusher, and 013 is 11, key T.
  const MappingCase cases[] = {
      {"every skill field", kHexen + ettin("skill1 = true; skill3 = true; skill5 = true;"), optionsFor(0, 6, 7),
       "1:ETT=1 2:ETT=1 3:ETT=1 " + std::string(kNothing)},
      {"skill2 stands for group 1, skill4 for group 3",
       kHexen + ettin("skill2 = true;") + ettin("skill4 = true;"), optionsFor(0, 6, 7),
       "1:ETT=1 3:ETT=1 " + std::string(kNothing)},
      {"no skill field: every group", kHexen + ettin(""), optionsFor(0, 6, 7),
       "1:ETT=1 2:ETT=1 3:ETT=1 " + std::string(kNothing)},
      {"the skill choice still chooses", kHexen + ettin(""), optionsFor(0, 6, 6),
       "1:ETT=1 3:ETT=1 " + std::string(kNothing)},
      {"no class field: nowhere", kHexen + "thing { type = 10030; single = true; skill1 = true; }",
       optionsFor(0, 6, 7), kNothing},
      {"no mode field: nowhere", kHexen + "thing { type = 10030; class1 = true; }", optionsFor(0, 6, 7), kNothing},
      {"a cleric's thing, examined for the fighter",
       kHexen + "thing { type = 10030; class2 = true; coop = true; }", optionsFor(1, 0, 7), kNothing},
      {"a cleric's thing in cooperative play",
       kHexen + "thing { type = 10030; class2 = true; coop = true; }", optionsFor(1, 1, 7),
       "1:ETT=1 2:ETT=1 3:ETT=1 " + std::string(kNothing)},
      {"a type outside 0 … 65535 counts nothing, whatever its low 16 bits",
       kHexen + "thing { type = 75566; class1 = true; single = true; } thing { type = -55506; class1 = true; "
                "single = true; } thing { type = 0x1000081; class1 = true; single = true; }",
       optionsFor(0, 6, 7), kNothing},
      {"a type written as a float is cut to a whole number",
       kHexen + "thing { type = 81.9; class1 = true; single = true; skill3 = true; }", optionsFor(0, 6, 7),
       "2:CRV=1 " + std::string(kNothing)},
      {"line specials and the fourth argument",
       kHexen + "linedef { special = 74; } linedef { special = 75; } linedef { special = 0x2A; } "
                "linedef { special = 71; } linedef { special = 13; arg3 = 4; } linedef { special = 13; arg3 = 013; }",
       optionsFor(0, 6, 7), "| E1 N1 C1 T1 K' F T' M0"},
      {"absent special and argument: nothing",
       kHexen + "linedef { arg3 = 4; } linedef { special = 13; } linedef { }", optionsFor(0, 6, 7), kNothing},
      {"a special outside 0 … 255 counts nothing",
       kHexen + "linedef { special = 330; } linedef { special = -182; } linedef { special = 269; arg3 = 1; }",
       optionsFor(0, 6, 7), kNothing},
      {"a fourth argument outside 0 … 255 names no key; the line's special still counts",
       kHexen + "linedef { special = 13; arg3 = 260; } linedef { special = 13; arg3 = -252; } "
                "linedef { special = 74; arg3 = 999; }",
       optionsFor(0, 6, 7), "| E1 N0 C0 T0 K'' M0"},
      {"sector specials: the low byte is tested",
       kHexen + "sector { special = 201; } sector { special = 224; } sector { special = 457; } "
                "sector { special = 200; } sector { special = 225; } sector { } sector { special = 0x1C9; }",
       optionsFor(0, 6, 7), "| E0 N0 C0 T0 K'' M4"},
      {"the zdoom namespace, in any case, is a Hexen map",
       "namespace = \"ZDoom\"; linedef { special = 74; }", optionsFor(0, 6, 7), "| E1 N0 C0 T0 K'' M0"},
  };
  for (const MappingCase& c : cases) {
    // counted fills the line census with old values first, so a case that expects nothing also
    // shows that they were cleared.
    Counted result = counted(c.text, c.options);
    EXPECT_EQ(result.census, c.census) << c.what;
    EXPECT_TRUE(result.outcome.hexen) << c.what;
    // Odd or missing values are no syntax errors: such a block is read to its end and the tally
    // goes on.
    EXPECT_FALSE(result.outcome.syntaxErrorLine) << c.what;
  }
}

TEST(TextmapCensusTest, OtherNamespacesAndNoneCountNothing) {
  // Each of the three blocks would count in a Hexen map, so an empty census can only come from the
  // namespace.
  const std::string blocks = ettin("") + "linedef { special = 74; } sector { special = 201; }";
  for (const std::string& head : {std::string("namespace = \"doom\";"), std::string("namespace = \"heretic\";"),
                                  std::string("namespace = \"strife\";"), std::string("namespace = \"hexen \";"),
                                  std::string("version = 1;"), std::string()}) {
    Counted result = counted(head + blocks);
    EXPECT_FALSE(result.outcome.hexen) << head;
    EXPECT_EQ(result.census, kNothing) << head;
    LumpFixture fixture(head + blocks, "TEXTMAP");
    // textmapIsHexen must give the same answer as the tally for the same text, as a caller may ask
    // it without counting anything.
    EXPECT_FALSE(textmapIsHexen(fixture.reader, fixture.context.entry)) << head;
  }
  // A comment before the namespace, missing blanks and capitals make no difference, while the
  // blank inside "hexen " above does.
  for (const std::string& head : {std::string("namespace = \"hexen\";"), std::string("/* x */ namespace=\"ZDOOM\";")}) {
    LumpFixture fixture(head + blocks, "TEXTMAP");
    EXPECT_TRUE(textmapIsHexen(fixture.reader, fixture.context.entry)) << head;
  }
}

TEST(TextmapCensusTest, ASyntaxErrorMidwayKeepsTheBlocksClosedBeforeIt) {
  Counted result = counted(kHexen + ettin("") + "linedef { special = 74; }\nsector { special = 201; }\n" +
                           "linedef { special = 75 }\n" + ettin(""));
  EXPECT_TRUE(result.outcome.hexen);
  EXPECT_EQ(result.outcome.syntaxErrorLine, 5u);
  EXPECT_EQ(result.census, "1:ETT=1 2:ETT=1 3:ETT=1 | E1 N0 C0 T0 K'' M1");
}

TEST(TextmapCensusTest, AnEditorsMapWithNumericKeysCountsAllItsThings) {
  // As some editors save a map: flag bits written as keys of digits inside
  // the first thing blocks, signs apart from coordinates, comments between.
  const std::string text =
      "// map saved by an editor\n"
      "namespace = \"Hexen\";\n\n"
      "thing // 0\n{\nx = - 64.000;\ny = 128.000;\ntype = 10030;\n1 = true;\n8388608 = true;\n"
      "skill1 = true;\nskill2 = true;\nskill3 = true;\nskill4 = true;\nskill5 = true;\n"
      "class1 = true;\nclass2 = true;\nclass3 = true;\nsingle = true;\n}\n\n"
      "thing // 1\n{\nx = 32;\ny = -\t16;\ntype = 10030;\n2 = true;\n16 = true;\nskill4 = true;\n"
      "skill5 = true;\nclass1 = true;\nsingle = true;\n}\n\n"
      "linedef /* 0 */ {\nv1 = 0;\nv2 = 1;\nsidefront = 0;\nspecial = 74;\n}\n\n"
      "sector {\nheightceiling = 128;\nspecial = 201;\n}\n\n"
      "thing // 2\n{\nx = 0;\ny = 0;\ntype = 10030;\nskill1 = true;\nclass1 = true;\nsingle = true;\n}\n";
  Counted result = counted(text);
  EXPECT_TRUE(result.outcome.hexen);
  EXPECT_FALSE(result.outcome.syntaxErrorLine);
  // The first thing counts in all three groups, the second only in group 3 and the third only in
  // group 1, which gives 2, 1 and 2. Skill4 and skill5 on one thing count it once. The keys made
  // of digits change nothing: the second thing has the key 2 but does not count in group 2.
  EXPECT_EQ(result.census, "1:ETT=2 2:ETT=1 3:ETT=2 | E1 N0 C0 T0 K'' M1");
}

TEST(TextmapCensusTest, ALumpCutShortByTheEndOfTheFileIsASyntaxError) {
  const std::string text = kHexen + ettin("") + "linedef { special = 74; }\n";
  LumpFixture fixture(text, "TEXTMAP", static_cast<uint32_t>(text.size() + 100));
  // This replaces the size given to the fixture. Without its last five bytes the text stops after
  // "special = 7", with neither semicolon nor brace.
  fixture.context.entry.size = static_cast<uint32_t>(text.size() - 5);  // ends inside the linedef block
  ThingCensus things;
  LineCensus lines;
  TextmapOutcome outcome = tallyTextmap(fixture.reader, fixture.context.entry, optionsFor(0, 6, 7), things, lines);
  EXPECT_EQ(outcome.syntaxErrorLine, 3u);
  EXPECT_EQ(summary(things, lines), "1:ETT=1 2:ETT=1 3:ETT=1 " + std::string(kNothing));
}

// The entries of a WAD in directory order.
std::vector<DirectoryEntry> entriesOf(wad::WadReader& reader) {
  wad::WadContext context;
  // The header must be in the context before the walk, which finds the directory through it.
  context.header = reader.readHeader();
  std::vector<DirectoryEntry> entries;
  wad::LumpHandlers collect;
  // The entry is copied because the context carries only the one the walk has reached.
  collect.beforeEntry = [&entries](wad::WadReader&, wad::WadContext& c) { entries.push_back(c.entry); };
  reader.walk(context, collect);
  return entries;
}

// Directory order is kept, so the nth THINGS, LINEDEFS, SECTORS and TEXTMAP entries can be paired
// as the lumps of the nth map.
std::vector<DirectoryEntry> named(const std::vector<DirectoryEntry>& entries, const char* name) {
  std::vector<DirectoryEntry> found;
  for (const DirectoryEntry& entry : entries) {
    if (wad::trimmedName(entry.name) == name) found.push_back(entry);
  }
  return found;
}

TEST(TextmapCensusTest, TheUdmfFormOfTheSamplesCountsAsTheBinaryForm) {
  testing_support::TempDir folder;
  testing_support::RunResult made = testing_support::runProgram(MAKE_SAMPLES_PATH, folder.path().string(), "",
                                                                {folder.path().string()});
  // Without the sample files there is nothing to compare, so the test stops here and shows what
  // the program wrote to its error output.
  ASSERT_EQ(made.status, 0) << made.err;
  for (const char* wad : {"HEXSAMPL.WAD", "HEXSMALL.WAD"}) {
    const std::string binaryBytes = testing_support::readFile(folder.file(wad));
    wad::WadReader binary;
    binary.openSource(platform::makeMemorySource(binaryBytes));
    wad::WadReader udmf;
    // The second WAD is converted from the very bytes of the first, so a difference in the counts
    // must come from the conversion or from the reading, not from the maps.
    udmf.openSource(platform::makeMemorySource(wadbuilder::udmfWadOf(binaryBytes)));

    const std::vector<DirectoryEntry> binaryEntries = entriesOf(binary);
    const std::vector<DirectoryEntry> thingLumps = named(binaryEntries, "THINGS");
    const std::vector<DirectoryEntry> lineLumps = named(binaryEntries, "LINEDEFS");
    const std::vector<DirectoryEntry> sectorLumps = named(binaryEntries, "SECTORS");
    const std::vector<DirectoryEntry> textmaps = named(entriesOf(udmf), "TEXTMAP");
    // An empty list would let the loops below pass without a single comparison, and lists of
    // unequal length would pair lumps of different maps or index past the end.
    ASSERT_FALSE(thingLumps.empty()) << wad;
    ASSERT_EQ(textmaps.size(), thingLumps.size()) << wad;
    ASSERT_EQ(lineLumps.size(), thingLumps.size()) << wad;
    ASSERT_EQ(sectorLumps.size(), thingLumps.size()) << wad;

    for (size_t map = 0; map < textmaps.size(); ++map) {
      // Sums the binary counts over all option sets. Two empty censuses also compare equal, so the
      // sum must end above zero to show that things were really counted.
      uint64_t thingsSeen = 0;
      for (int mode = 0; mode <= 2; ++mode) {
        for (int classes = 0; classes <= 6; ++classes) {
          // Three modes, seven class choices and seven skill choices make 147 comparisons for each
          // map.
          for (int16_t skills = 1; skills <= 7; ++skills) {
            const ExaminationOptions options = optionsFor(mode, classes, skills);
            // New censuses for every option set, so that no counts carry over from the previous
            // one.
            ThingCensus binaryThings;
            LineCensus binaryLines;
            wad::WadContext context;
            // tallyLump takes its entry from the context, while the two scans below are given
            // theirs directly.
            context.entry = thingLumps[map];
            binaryThings.tallyLump(binary, context, options);
            binaryLines.scanLinedefs(binary, lineLumps[map]);
            binaryLines.scanSectors(binary, sectorLumps[map]);

            ThingCensus udmfThings;
            LineCensus udmfLines;
            TextmapOutcome outcome = tallyTextmap(udmf, textmaps[map], options, udmfThings, udmfLines);
            const std::string where = std::string(wad) + " map " + std::to_string(map) + " mode " +
                                      std::to_string(mode) + " classes " + std::to_string(classes) + " skills " +
                                      std::to_string(skills);
            ASSERT_TRUE(outcome.hexen) << where;
            ASSERT_FALSE(outcome.syntaxErrorLine) << where;
            // The first difference ends the test, and the text in where names the map and options
            // to repeat it with.
            ASSERT_EQ(summary(udmfThings, udmfLines), summary(binaryThings, binaryLines)) << where;
            for (const auto& group : binaryThings.counts) {
              for (uint32_t n : group) thingsSeen += n;
            }
          }
        }
      }
      EXPECT_GT(thingsSeen, 0u) << wad << " map " << map;
    }
  }
}

// Keeps the geometry the parser hands out.
struct GeometrySink : udmf::TextmapSink {
  std::vector<udmf::TextmapThing> things;
  std::vector<udmf::TextmapLinedef> lines;
  std::vector<udmf::TextmapSidedef> sides;
  std::vector<udmf::TextmapVertex> vertexes;

  bool onNamespace(std::string_view) override { return true; }
  void onThing(const udmf::TextmapThing& t) override { things.push_back(t); }
  void onLinedef(const udmf::TextmapLinedef& l) override { lines.push_back(l); }
  void onSidedef(const udmf::TextmapSidedef& s) override { sides.push_back(s); }
  void onVertex(const udmf::TextmapVertex& v) override { vertexes.push_back(v); }
  // Tells the parser that this sink wants the geometry as well.
  bool wantsGeometry() const override { return true; }
};

TEST(TextmapCensusTest, TheGeometryOfTheBinaryMapComesThroughTheTally) {
  wadbuilder::Thing thing;
  thing.x = -1200;
  thing.y = 3;
  wadbuilder::Linedef oneSided;
  oneSided.v1 = 0;
  oneSided.v2 = 5;
  oneSided.front = 2;
  wadbuilder::Linedef twoSided;
  twoSided.v1 = 5;
  twoSided.v2 = 1;
  // Flag 0x0004 is the two-sided bit, which must come out as the twosided field. The first line
  // has neither this flag nor a back side.
  twoSided.flags = 0x0004;
  twoSided.front = 0;
  twoSided.back = 1;
  const std::string textmap = wadbuilder::textmapOf(wadbuilder::BinaryMap{
      wadbuilder::thingsLump({thing}), wadbuilder::linedefsLump({oneSided, twoSided}),
      wadbuilder::sidedefsLump(3, 2), wadbuilder::vertexesLump(70), wadbuilder::sectorsLump({{}, {}})});

  LumpFixture fixture(textmap, "TEXTMAP");
  GeometrySink geometry;
  ThingCensus things;
  LineCensus lines;
  // The sink goes in as the last argument and is served in the same pass that fills things and
  // lines.
  tallyTextmap(fixture.reader, fixture.context.entry, optionsFor(0, 6, 7), things, lines, &geometry);

  ASSERT_EQ(geometry.things.size(), 1u);
  EXPECT_EQ(geometry.things[0].x, -1200);
  EXPECT_EQ(geometry.things[0].y, 3);
  ASSERT_EQ(geometry.lines.size(), 2u);
  EXPECT_EQ(geometry.lines[0].v2, 5);
  EXPECT_EQ(geometry.lines[0].sidefront, 2);
  // No back side was set on this line, and -1 is how its absence reads.
  EXPECT_EQ(geometry.lines[0].sideback, -1);
  EXPECT_FALSE(geometry.lines[0].twosided);
  EXPECT_EQ(geometry.lines[1].v1, 5);
  EXPECT_EQ(geometry.lines[1].sideback, 1);
  EXPECT_TRUE(geometry.lines[1].twosided);
  ASSERT_EQ(geometry.sides.size(), 3u);
  EXPECT_EQ(geometry.sides[2].sector, 0);  // sides are spread over the sectors in turn
  EXPECT_EQ(geometry.sides[1].sector, 1);
  // The vertexes lie on a 64-wide grid: vertex 65 is in the second row.
  const std::string vertexes = wadbuilder::vertexesLump(70);
  ASSERT_EQ(geometry.vertexes.size(), 70u);
  // Reads a signed 16-bit number, low byte first. The casts to uint8_t keep a low byte of 0x80 or
  // more from being sign-extended over the high byte: 0x40 followed by 0xFF gives 0xFF40, which is
  // -192.
  auto coordinate = [&](size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(vertexes[at]) | static_cast<uint8_t>(vertexes[at + 1]) << 8);
  };
  // A binary vertex is four bytes, x and then y, so vertex 65 starts at byte 260 and its y at 262.
  EXPECT_EQ(geometry.vertexes[65].x, coordinate(65 * 4));
  EXPECT_EQ(geometry.vertexes[65].y, coordinate(65 * 4 + 2));
}

}  // namespace
}  // namespace census
