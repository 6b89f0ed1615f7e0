/*
 * Checks how text and counts become HTML, first through the two escaping functions alone, then
 * through a whole page made from two entries. The page test plants markup in a WAD name and a
 * note, and searches the finished string for the escaped forms.
 */
#include "pictures/picture_index.h"

#include <gtest/gtest.h>

namespace pictures {
namespace {

TEST(PictureIndex, TextFromFilesIsEscaped) {
  EXPECT_EQ(htmlEscaped("<b>&\"'</b>"), "&lt;b&gt;&amp;&quot;&#39;&lt;/b&gt;");
  // The explicit length keeps the embedded NUL, which like the byte 0x80 and the newline comes out
  // as a question mark.
  EXPECT_EQ(htmlEscaped(std::string("A\0B\x80\n", 5)), "A?B??");
  EXPECT_EQ(urlEncoded("A#B?C%D E-1._~.svg"), "A%23B%3FC%25D%20E-1._~.svg");
}

TEST(PictureIndex, EveryPictureIsShownWithItsNumbersAndNothingFromAFileIsMarkup) {
  IndexEntry entry;
  entry.fileName = "X&Y-MAP01-SKILL1.svg";
  entry.wadName = "<script>alert(1)</script>.WAD";
  entry.mapName = "MAP01";
  entry.group = 2;
  entry.rows = {1, 33, 5, 6, 7, 2};
  entry.health = 233;
  entry.armor = 17;
  entry.hasLines = true;
  entry.lines.exits = 2;
  // Indexed by key number: 1 shows as S and 11 as T.
  entry.lines.lockedKeys[1] = true;
  entry.lines.lockedKeys[11] = true;
  entry.notes = {"No VERTEXES lump: <no lines>"};
  IndexEntry second = entry;
  // The copied line counts stay filled in, so the dash expected below must come from this flag and
  // not from zeros.
  second.hasLines = false;
  const IndexEntry entries[] = {entry, second};
  const std::string html = indexHtml({}, entries);

  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;.WAD MAP01"), std::string::npos);
  EXPECT_NE(html.find("<img src=\"X%26Y-MAP01-SKILL1.svg\""), std::string::npos);
  EXPECT_NE(html.find("Skill 2: WARRIOR"), std::string::npos);
  EXPECT_NE(html.find("<tr><th>Monsters</th><td>33</td></tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr><th>Health</th><td>233</td></tr>\n<tr><th>Armor</th><td>17</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<tr><th>Exits</th><td>2</td></tr>"), std::string::npos);
  EXPECT_NE(html.find("<tr><th>Locked doors</th><td> S T</td></tr>"), std::string::npos);
  // Without a LINEDEFS lump the line census has nothing to say.
  EXPECT_NE(html.find("<tr><th>Exits</th><td>-</td></tr>"), std::string::npos);
  // No SECTORS lump in either.
  EXPECT_NE(html.find("<tr><th>Movers</th><td>-</td></tr>"), std::string::npos);
  EXPECT_NE(html.find("No VERTEXES lump: &lt;no lines&gt;"), std::string::npos);
  // The closing tag and its newline are 8 characters, so nothing may follow them.
  EXPECT_EQ(html.rfind("</html>\n"), html.size() - 8);
}

}  // namespace
}  // namespace pictures
