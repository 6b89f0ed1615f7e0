/*
 * Checks the file names given to pictures and pages: which characters are replaced, how clashes
 * are numbered and how long names are cut. A PictureNames object remembers what it has given out,
 * so the order of calls within a test decides the suffixes.
 */
#include "pictures/picture_names.h"

#include <gtest/gtest.h>

namespace pictures {
namespace {

TEST(PictureNames, PartsAreMadeSafeForFileNames) {
  struct Case {
    const char* wad;
    const char* map;
    int group;
    PictureFormat format;
    const char* name;
  };
  const Case cases[] = {
      {"HEXSAMPL.WAD", "MAP01", 1, PictureFormat::svg, "HEXSAMPL-MAP01-SKILL1.svg"},
      {"mymaps.wad", "E2M3", 3, PictureFormat::png, "mymaps-E2M3-SKILL3.png"},
      {"MY MAPS.WAD", "MAP 1", 2, PictureFormat::svg, "MY_MAPS-MAP_1-SKILL2.svg"},
      {"C:\\WADS/NEW:1.WAD", "MAP01", 1, PictureFormat::svg, "C__WADS_NEW_1-MAP01-SKILL1.svg"},
      {"TAB\tAND\xE9.WAD", "M\x01P", 1, PictureFormat::svg, "TAB_AND_-M_P-SKILL1.svg"},
      {"WADLESS", "", 1, PictureFormat::svg, "WADLESS-_-SKILL1.svg"},
      {".WAD", "MAP01", 1, PictureFormat::svg, ".WAD-MAP01-SKILL1.svg"},
  };
  for (const Case& c : cases) {
    // A fresh object for each case, so that no earlier name can add a suffix.
    PictureNames names;
    EXPECT_EQ(names.nameFor(c.wad, c.map, c.group, c.format), c.name);
  }
}

TEST(PictureNames, SameNamedMapsAreKeptApartWhateverTheirCase) {
  PictureNames names;
  EXPECT_EQ(names.nameFor("A.WAD", "MAP01", 1, PictureFormat::svg), "A-MAP01-SKILL1.svg");
  EXPECT_EQ(names.nameFor("A.WAD", "MAP01", 2, PictureFormat::svg), "A-MAP01-SKILL2.svg");
  EXPECT_EQ(names.nameFor("A.WAD", "MAP01", 1, PictureFormat::svg), "A-MAP01-SKILL1-2.svg");
  // Names are compared without regard to case, yet this one keeps its own spelling and takes the
  // next number, 3.
  EXPECT_EQ(names.nameFor("a.wad", "map01", 1, PictureFormat::svg), "a-map01-SKILL1-3.svg");
  // A map whose own name looks like a suffixed one does not take a given name.
  EXPECT_EQ(names.nameFor("A.WAD", "MAP01-SKILL1-2", 1, PictureFormat::svg), "A-MAP01-SKILL1-2-SKILL1.svg");
  // The extension is part of the name compared, so the same stem is still free as a PNG.
  EXPECT_EQ(names.nameFor("A.WAD", "MAP01", 1, PictureFormat::png), "A-MAP01-SKILL1.png");
}

TEST(PictureNames, PagesAreNamedByTheSameRuleApartFromTheIndexAndEachOther) {
  PictureNames names(40);
  EXPECT_EQ(names.pageNameFor("HEXKEEP.WAD"), "HEXKEEP.html");
  EXPECT_EQ(names.pageNameFor("hexkeep.wad"), "hexkeep-2.html");
  // The plain name would differ from index.html only in case, so even the first request gets a
  // suffix.
  EXPECT_EQ(names.pageNameFor("INDEX.WAD"), "INDEX-2.html");
  EXPECT_EQ(names.pageNameFor("MAPS.PK3:maps/a b.wad"), "MAPS.PK3_maps_a_b.html");
  EXPECT_EQ(names.nameFor("HEXKEEP.WAD", "MAP01", 1, PictureFormat::svg), "HEXKEEP-MAP01-SKILL1.svg");
  // Past the folder's limit, cut with a hash of the whole name: two long names stay apart.
  const std::string a = names.pageNameFor(std::string(60, 'A') + "1.WAD");
  // The two names differ only at character 61, beyond the limit of 40, so cutting alone would make
  // them equal.
  const std::string b = names.pageNameFor(std::string(60, 'A') + "2.WAD");
  EXPECT_LE(a.size(), 40u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.ends_with(".html"));
}

}  // namespace
}  // namespace pictures
