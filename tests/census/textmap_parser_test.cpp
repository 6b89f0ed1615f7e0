/*
 * Checks a parser for UDMF map text by comparing the log its callbacks leave with an expected log,
 * byte for byte. A recording sink turns each callback into text, and one helper feeds a document
 * in chosen pieces, finishes the parser and appends the error line. A table of small documents
 * goes through that helper whole, at each single cut and byte by byte, and a large generated map
 * follows in several piece sizes. Apart from these, the block masks and the text index are held
 * against masks worked out one byte at a time.
 */
#include "udmf/textmap_parser.h"

#include "udmf/block_masks.h"
#include "udmf/text_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace census {
namespace {

// Writes down every block the parser hands out, one short line each.
struct RecordingSink : udmf::TextmapSink {
  // Lines are appended in call order, so comparing the whole string also catches a block that is
  // missing, doubled or out of place.
  std::string log;
  // The answer of wantsGeometry(). parsed() sets it before it builds the parser, so it holds
  // however early the parser asks.
  bool geometry = true;
  // The answer of onNamespace(). When it is false the parser stops without reporting an error.
  bool acceptNamespace = true;

  // The name goes into the log byte for byte, so a line feed inside it splits the entry: a name of
  // a, line feed, b takes up two lines of the log.
  bool onNamespace(std::string_view name) override {
    log += "ns \"" + std::string(name) + "\"\n";
    return acceptNamespace;
  }
  // The presence bits are printed as three hex digits. For example skill1, skill3, class2 and dm
  // give 001 + 004 + 040 + 400 = 445, and coop alone gives 200.
  void onThing(const udmf::TextmapThing& t) override {
    char line[96];
    // The cast makes the argument fit %lld whatever integer type the field has. The longest line,
    // with a 20-character integer and two %g values of at most 13 characters, stays well within
    // the 96 bytes.
    std::snprintf(line, sizeof line, "thing %lld %03x %g %g\n", static_cast<long long>(t.type), t.presence, t.x, t.y);
    log += line;
  }
  // The order is special, arg3, v1, v2, sidefront, sideback, then 1 or 0 for twosided. A linedef
  // with no fields logs as 0 0 -1 -1 -1 -1 0, so -1 stands for an absent vertex or side.
  void onLinedef(const udmf::TextmapLinedef& l) override {
    char line[128];
    std::snprintf(line, sizeof line, "line %lld %lld %lld %lld %lld %lld %d\n", static_cast<long long>(l.special),
                  static_cast<long long>(l.arg3), static_cast<long long>(l.v1), static_cast<long long>(l.v2),
                  static_cast<long long>(l.sidefront), static_cast<long long>(l.sideback), l.twosided ? 1 : 0);
    log += line;
  }
  void onSidedef(const udmf::TextmapSidedef& s) override {
    log += "side " + std::to_string(s.sector) + "\n";
  }
  void onVertex(const udmf::TextmapVertex& v) override {
    char line[64];
    // %g keeps six significant digits and drops trailing zeros, so -3.25 and 8 are logged just so.
    // Test values with more digits would come out rounded.
    std::snprintf(line, sizeof line, "vertex %g %g\n", v.x, v.y);
    log += line;
  }
  // The value arrives as a whole number, already cut to range: a special of 1e300 is logged as
  // 9223372036854775807.
  void onSector(const udmf::TextmapSector& s) override { log += "sector " + std::to_string(s.special) + "\n"; }
  // With false the parser calls neither onSidedef nor onVertex, and coordinates, vertex numbers
  // and twosided keep their defaults.
  bool wantsGeometry() const override { return geometry; }
};

// A view of the same memory, not a copy, so the text must outlive the use of the span.
std::span<const uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The log of one parse, the text fed in pieces cut at `cuts`, then "error N" if it failed.
std::string parsed(std::string_view text, const std::vector<size_t>& cuts = {}, bool geometry = true) {
  RecordingSink sink;
  sink.geometry = geometry;
  udmf::TextmapParser parser(sink);
  size_t from = 0;
  for (size_t cut : cuts) {
    parser.feed(bytesOf(text.substr(from, cut - from)));
    from = cut;
  }
  // The rest after the last cut, or the whole text when there are no cuts.
  parser.feed(bytesOf(text.substr(from)));
  // Only this call tells the parser that no more text follows. An open block, string, comment or
  // statement becomes an error here, for until then the next piece could still close it.
  parser.finish();
  // Lines count from 1, and the error comes after the blocks that were closed before it.
  if (parser.errorLine()) sink.log += "error " + std::to_string(*parser.errorLine()) + "\n";
  return sink.log;
}

struct GrammarCase {
  // Printed when the case fails, to tell which row it was.
  const char* what;
  // Read as a C string, so a case cannot hold a zero byte: the text would end there.
  const char* text;
  // The exact log expected, with a line feed after each entry. The ns line is due when the first
  // block opens, even if the document assigns no namespace, and so it also precedes an error
  // inside that block.
  const char* log;
};

// A bad value and bad syntax are told apart. With type = 5; type = 09; the second word is no octal
// number, the field stays 5 and the parse goes on, whereas type = 5 - 3; is an error and its block
// is never reported. Integers follow C prefixes: 017 is 15, and 077777777777777 is 14 octal
// sevens, 2^42 - 1 = 4398046511103. A row added here is run by both table tests, so it must give
// the same log wherever it is cut.
const GrammarCase kGrammarCases[] = {
    {"absent fields keep their defaults",
     "namespace = \"hexen\"; thing { } linedef { } sidedef { } vertex { } sector { }",
     "ns \"hexen\"\nthing 0 000 0 0\nline 0 0 -1 -1 -1 -1 0\nside -1\nvertex 0 0\nsector 0\n"},
    {"every kept field",
     "namespace=\"zdoom\";thing{type=3001;x=1.5;y=-2;skill1=true;skill3=true;class2=true;dm=true;}"
     "linedef{special=13;arg3=4;v1=1;v2=2;sidefront=0;sideback=1;twosided=true;}sidedef{sector=7;}"
     "vertex{x=-3.25;y=8;}sector{special=457;}",
     "ns \"zdoom\"\nthing 3001 445 1.5 -2\nline 13 4 1 2 0 1 1\nside 7\nvertex -3.25 8\nsector 457\n"},
    {"hex, octal and signed integers",
     "thing { type = 0x1F; } thing { type = 017; } thing { type = -0X10; } thing { type = +0; }"
     " thing { type = 0000000000000000000000000000000000000000000000000000000000000000000000000005; }",
     "ns \"\"\nthing 31 000 0 0\nthing 15 000 0 0\nthing -16 000 0 0\nthing 0 000 0 0\nthing 5 000 0 0\n"},
    {"a word that is no number leaves the field as it was",
     "thing { type = 5; type = 09; } thing { type = 0x; } thing { type = 12abc; } thing { type = a/b; }",
     "ns \"\"\nthing 5 000 0 0\nthing 0 000 0 0\nthing 0 000 0 0\nthing 0 000 0 0\n"},
    {"the longest integers read without an overflow test, and one digit more",
     "thing { type = 999999999999999; } thing { type = 9999999999999999; } thing { type = 0xFFFFFFFFFFFFFFF; }"
     " thing { type = 0x7FFFFFFFFFFFFFFF; } thing { type = 077777777777777; } thing { type = 0777777777777777; }",
     "ns \"\"\nthing 999999999999999 000 0 0\nthing 9999999999999999 000 0 0\nthing 1152921504606846975 000 0 0\n"
     "thing 9223372036854775807 000 0 0\nthing 4398046511103 000 0 0\nthing 35184372088831 000 0 0\n"},
    {"integers too large for 64 bits saturate",
     "thing { type = 99999999999999999999999; } thing { type = -0xFFFFFFFFFFFFFFFFFFFF; }",
     "ns \"\"\nthing 9223372036854775807 000 0 0\nthing -9223372036854775808 000 0 0\n"},
    {"floats: fractions and exponents, cut toward zero for whole-number fields",
     "thing { type = 12.9; x = 1e2; y = -.5; } thing { type = -7.99; x = 2.; y = +1.5E-1; } sector { special = 1e300; }",
     "ns \"\"\nthing 12 000 100 -0.5\nthing -7 000 2 0.15\nsector 9223372036854775807\n"},
    {"comments of both kinds, anywhere between tokens",
     "// namespace = \"doom\";\nnamespace /* = \"doom\" */ = \"hexen\" // ;\n; thing /* { */ {type/**/=/**/5//c\n;}",
     "ns \"hexen\"\nthing 5 000 0 0\n"},
    {"a comment right after a value ends it",
     "thing { type = 5// six\n; x = 7/* eight */; }",
     "ns \"\"\nthing 5 000 7 0\n"},
    {"an escaped quote inside a string, kept or skipped",
     "namespace = \"he\\\"x\\\\en\"; thing { texturemiddle = \"a\\\"}; type = 6;\"; type = 2; }",
     "ns \"he\"x\\en\"\nthing 2 000 0 0\n"},
    {"names and keywords in any case",
     "NameSpace = \"HeXeN\"; THING { TYPE = 5; Skill2 = TRUE; COOP = True; } LineDef { SPECIAL = 74; TwoSided = tRuE; }",
     "ns \"HeXeN\"\nthing 5 202 0 0\nline 74 0 -1 -1 -1 -1 1\n"},
    {"true/false fields: the last value wins, anything but true is false",
     "thing { skill1 = true; skill1 = false; skill2 = true; skill3 = 1; skill4 = \"true\"; single = true; }",
     "ns \"\"\nthing 0 102 0 0\n"},
    {"unknown blocks, fields and global assignments are skipped",
     "namespace = \"hexen\"; version = 1.5; foo { type = 5; } thing { bar = 1; type = 2; comment = \"x\"; } baz {}",
     "ns \"hexen\"\nthing 2 000 0 0\n"},
    {"only a namespace before the first block counts",
     "thing { type = 1; } namespace = \"hexen\"; thing { type = 2; }",
     "ns \"\"\nthing 1 000 0 0\nthing 2 000 0 0\n"},
    {"a namespace that is not a string is none",
     "namespace = hexen; thing { type = 1; }",
     "ns \"\"\nthing 1 000 0 0\n"},
    {"the first namespace wins",
     "namespace = \"hexen\"; namespace = \"doom\";",
     "ns \"hexen\"\n"},
    {"a long name, a long string and a long keyword are read but not kept",
     "thing { averyveryverylongfieldnamethatnoonewoulduse = \"0123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789\"; type = 0123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789; } thing { type = 3; }",
     "ns \"\"\nthing 0 000 0 0\nthing 3 000 0 0\n"},
    {"an empty document", "", ""},
    {"only whitespace and comments", " \r\n\t// x\n/* y */ // z", ""},
    {"a syntax error midway: the blocks closed before it count",
     "namespace = \"hexen\";\nthing { type = 1; }\nthing { type = 2 }\nthing { type = 3; }\n",
     "ns \"hexen\"\nthing 1 000 0 0\nerror 3\n"},
    {"the error is where the parse cannot go on: a missing ';' found on the next line",
     "thing {\ntype = 2\n}\n", "ns \"\"\nerror 3\n"},
    {"an unterminated block at the end", "thing { type = 2;\n\n", "ns \"\"\nerror 3\n"},
    {"an unterminated string at the end", "thing { type = 2; comment = \"ab\ncd", "ns \"\"\nerror 2\n"},
    {"an unterminated comment at the end", "thing { type = 2; } /* a\n\n", "ns \"\"\nthing 2 000 0 0\nerror 3\n"},
    {"a statement cut short at the end", "thing { type = 2; }\nnamespace", "ns \"\"\nthing 2 000 0 0\nerror 2\n"},
    {"a value cut short at the end", "namespace = \"hexen\"; x = 5", "ns \"hexen\"\nerror 1\n"},
    {"a block inside a block", "thing { type = 1; inner { } }", "ns \"\"\nerror 1\n"},
    {"a closing brace outside a block", "namespace = \"hexen\";\n}", "ns \"hexen\"\nerror 2\n"},
    {"a lone slash between tokens", "thing { type = 1; } / thing { }", "ns \"\"\nthing 1 000 0 0\nerror 1\n"},
    {"keys of digits, or starting with one, are skipped like any unknown key",
     "1 = 2; thing { 1 = true; type = 5; 8388608 = true; 2sided = true; 1type = 1; } 3d { type = 4; }"
     " linedef { special = 1; 0x = 1; }",
     "ns \"\"\nthing 5 000 0 0\nline 1 0 -1 -1 -1 -1 0\n"},
    {"a sign apart from its number, with blanks or comments between",
     "version = - 1.5; thing { type = - 32; x = +\n7; y = -/* c */2.5; } thing { type = -// c\n0x10; }"
     " sector { special = + 9; }",
     "ns \"\"\nthing -32 000 7 -2.5\nthing -16 000 0 0\nsector 9\n"},
    {"a sign alone, or before no number, leaves the field as it was",
     "thing { type = 4; type = -; type = - true; type = --5; type = - /5; }",
     "ns \"\"\nthing 4 000 0 0\n"},
    {"statements of every shape, each with a long text after it",
     "thing { type = \"5\"; type = 7; comment = \"a\\\"b; type = 1;\"; skill1 = true ; x = 1/2; y = -;"
     " type = 0x10; texturetop = \"line\nfeed\"; averyveryverylongfieldnamethatfillsawholeline = 1; }"
     " // and a comment long enough to follow every statement\n",
     "ns \"\"\nthing 16 001 0 0\n"},
    {"a sign before a string", "thing { type = - \"5\"; }", "ns \"\"\nerror 1\n"},
    {"a sign before a closing brace", "thing { type = -\n}", "ns \"\"\nerror 2\n"},
    {"a sign cut short at the end", "thing { type = -", "ns \"\"\nerror 1\n"},
    {"two values in one assignment", "thing { type = 5 - 3; }", "ns \"\"\nerror 1\n"},
    {"an assignment with no name", "\n\n= 5;", "error 3\n"},
    {"a value missing", "thing { type = ; }", "ns \"\"\nerror 1\n"},
    {"an empty statement", "namespace = \"hexen\";;", "ns \"hexen\"\nerror 1\n"},
    {"a parenthesis is no value", "thing { type = (1); }", "ns \"\"\nerror 1\n"},
    {"comments after a block's name, holding what looks like statements",
     "thing // a; b = \"c\n{ type = 1; } thing // x\n// y\n{ type = 2; } thing /* } */ { type = 3; }\n"
     "thing\n\n{ type = 4; } thing // }\n\n  { type = 5; }",
     "ns \"\"\nthing 1 000 0 0\nthing 2 000 0 0\nthing 3 000 0 0\nthing 4 000 0 0\nthing 5 000 0 0\n"},
    {"control bytes are neither blanks nor name bytes",
     "thing { type = 1; }\n\x01", "ns \"\"\nthing 1 000 0 0\nerror 2\n"},
    {"a control byte inside a name", "thing { type = 1; }\nthing { typ\x10 = 1; }", "ns \"\"\nthing 1 000 0 0\nerror 2\n"},
    {"a control byte inside a value", "thing { type = 1; }\nthing { type = 1\x1f; }", "ns \"\"\nthing 1 000 0 0\nthing 0 000 0 0\n"},
    {"line feeds inside strings and comments are counted",
     "/*\n\n*/ namespace = \"a\nb\"; thing { comment = \"\n\"; } $", "ns \"a\nb\"\nthing 0 000 0 0\nerror 5\n"},
};

TEST(TextmapParserTest, GrammarAndFields) {
  for (const GrammarCase& c : kGrammarCases) {
    // EXPECT rather than ASSERT, so one run shows all the rows that fail.
    EXPECT_EQ(parsed(c.text), c.log) << c.what;
  }
}

// A piece may end inside a name, number, escape or comment mark, so the parser has to carry its
// state from one feed to the next. A text of n bytes is parsed n + 2 times here, which is why the
// table's texts are short.
TEST(TextmapParserTest, AnyCutIntoPiecesGivesTheSameBlocks) {
  for (const GrammarCase& c : kGrammarCases) {
    const std::string_view text = c.text;
    // Both ends are included: a cut at 0 feeds an empty piece first, and one at text.size() feeds
    // an empty piece last.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      ASSERT_EQ(parsed(text, {cut}), c.log) << c.what << ", cut at " << cut;
    }
    std::vector<size_t> everyByte;
    // The cuts run from 1 to size - 1, which makes each piece one byte long. A text of one byte or
    // none gets no cuts.
    for (size_t cut = 1; cut < text.size(); ++cut) everyByte.push_back(cut);
    ASSERT_EQ(parsed(text, everyByte), c.log) << c.what << ", one byte at a time";
  }
}

// The masks of a block found 16 bytes at once are those found a byte at a
// time, for every byte value at every position; so are those of a stretch
// indexed at once, read 64 bits from any byte, and the line feeds it counts.
TEST(TextmapParserTest, BlockMasksAndLineFeedsAreTheSameFoundAtOnceOrByteByByte) {
  std::vector<uint8_t> bytes(256 + 64 * 70);
  // The first 256 bytes are the values 0 to 255 in order. After them the values step by 7 and
  // shift by one more every 64 bytes, so that blocks differ: byte 256 is (1792 + 4) % 256 = 4.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i < 256 ? i : (i * 7 + i / 64) % 256);
  // Compares field by field; a mask added to BlockMasks has to be added here too, or it goes
  // unchecked.
  const auto same = [](const udmf::BlockMasks& a, const udmf::BlockMasks& b) {
    return a.space == b.space && a.name == b.name && a.semicolon == b.semicolon && a.word == b.word &&
           a.quote == b.quote && a.lineFeed == b.lineFeed;
  };
  // A step of 13 shares no factor with the block size, so the starts fall on all offsets within a
  // block, unaligned ones included.
  for (size_t from = 0; from + udmf::kBlockBytes <= bytes.size(); from += 13) {
    ASSERT_TRUE(same(udmf::fullBlockMasks(bytes.data() + from), udmf::blockMasksOf(bytes.data() + from, udmf::kBlockBytes)))
        << from;
  }
  // Bit i of a mask stands for byte i, so the literals below read from right to left. The letter a
  // is bit 0, the semicolon bit 4, the control byte bit 6 and the line feed bit 10. Bit 6 is set
  // in no mask, as a control byte is neither blank nor part of a name or word.
  const udmf::BlockMasks letters = udmf::blockMasksOf(bytesOf("a_9 ;\t\x01Z-\"\n").data(), 11);
  EXPECT_EQ(letters.name, 0b00010000111u);
  EXPECT_EQ(letters.space, 0b10000101000u);
  EXPECT_EQ(letters.semicolon, 0b00000010000u);
  // The word mask is the name mask plus the minus sign at bit 8.
  EXPECT_EQ(letters.word, 0b00110000111u);
  // Bits 9 and 10: this mask marks the line feed as well as the quote.
  EXPECT_EQ(letters.quote, 0b11000000000u);
  EXPECT_EQ(letters.lineFeed, 0b10000000000u);

  // One index is built again and again. From the second width on, a build of 1 byte follows one of
  // 4736, so masks left over from the longer text would show.
  udmf::TextIndex index;
  using Width = udmf::TextIndex::Width;
  // Every width this processor has: each build finds the same masks.
  for (Width width : {Width::sse2, Width::avx2, Width::avx512}) {
    // A width the processor lacks must not be built with, as its instructions would fault.
    if (!udmf::TextIndex::supports(width)) continue;
    SCOPED_TRACE(static_cast<int>(width));
    // Lengths on both sides of a 64-byte word, and two longer ones: 64 * 70 + 17 ends inside a
    // word and bytes.size() = 4736 on a word's edge.
    for (size_t length : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{64 * 70 + 17}, bytes.size()}) {
      index.build(bytes.data(), length, width);
      // Each start below 130 is tried, which covers all shifts across the first two word edges;
      // after that, steps of 29 keep the test quick.
      for (size_t at = 0; at < length; at += at < 130 ? 1 : 29) {
        const size_t size = std::min<size_t>(64, length - at);
        const udmf::BlockMasks each = udmf::blockMasksOf(bytes.data() + at, size);
        const udmf::TextIndex::Window window = index.at(at);
        // Shifting a 64-bit value by 64 is undefined, so a full window gets its own case. With 17
        // bytes left the mask is 2^17 - 1.
        const uint64_t inside = size == 64 ? ~uint64_t{0} : (uint64_t{1} << size) - 1;
        // Tokens are the bytes that are not blank. The inversion also sets the bits past the end
        // of the text, so these are masked off; the window must report nothing there.
        ASSERT_EQ(window.tokens, ~each.space & inside) << length << " " << at;
        ASSERT_EQ(window.names, each.name) << length << " " << at;
        ASSERT_EQ(window.semicolons, each.semicolon) << length << " " << at;
        ASSERT_EQ(window.words, each.word) << length << " " << at;
        ASSERT_EQ(window.quotes, each.quote) << length << " " << at;
        ASSERT_EQ(window.lineFeeds, each.lineFeed) << length << " " << at;
      }
    }
  }
  std::vector<uint8_t> feeds(udmf::TextIndex::kBytes, '\n');
  // Every third byte is no line feed, so a count that is off by a few places gives a different
  // number.
  for (size_t i = 0; i < feeds.size(); i += 3) feeds[i] = 'x';
  index.build(feeds.data(), feeds.size());
  // The ranges leave out their end: {0, 63} holds 63 bytes, 21 of them x, which makes 42 line
  // feeds. Empty ranges, ranges within one word and ranges across a word's edge are all here.
  for (auto [from, to] : {std::pair<size_t, size_t>{0, 0}, {5, 5}, {0, 63}, {1, 64}, {63, 65}, {64, 128}, {100, 4099},
                          {0, feeds.size()}}) {
    size_t expected = 0;
    for (size_t i = from; i < to; ++i) expected += feeds[i] == '\n';
    ASSERT_EQ(index.lineFeeds(from, to), expected) << from << " " << to;
  }
}

// A map as editors write it, every block headed by a comment, then a syntax error on its last line.
TEST(TextmapParserTest, ALargeMapInPiecesOfAnySizeCountsEveryBlockAndTheErrorsLine) {
  std::string text = "namespace = \"hexen\";\n\n";
  std::string expected = "ns \"hexen\"\n";
  // Counts the line feeds in the text so far, here the two after the namespace. What is appended
  // below must add its own, or the error line expected at the end is wrong.
  size_t lines = 2;
  for (int n = 0; n < 3000; ++n) {
    // Every seventh type is negative, so signs meet piece edges too.
    const int type = n % 7 == 0 ? -n : n;
    const char* presence = n % 3 == 0 ? "skill1 = true;\nSkill2 = TRUE;\n" : "coop = true;\ndm = false;\n";
    // The string holds a semicolon and a closing brace, and the comment stands between the block's
    // name and its brace; neither may end a statement or a block.
    text += "thing // " + std::to_string(n) + "\n{\nx = -52" + std::to_string(n) + ".0;\ntype = " +
            std::to_string(type) + ";\ncomment = \"a; b } c\";\n" + presence + "}\n\n";
    // Seven lines from the heading to the second flag, then the closing brace and a blank line.
    lines += 9;
    char line[64];
    // The largest x is -522999, six digits, which is as many as %g prints without an exponent.
    // With n of 10000 or more this text would no longer match the sink's.
    std::snprintf(line, sizeof line, "thing %d %03x -52%d 0\n", type, n % 3 == 0 ? 0x003 : 0x200, n);
    expected += line;
    if (n == 1000) {
      // Blank lines by the thousand: a line feed in every byte of a long stretch.
      text += std::string(20000, '\n');
      lines += 20000;
    }
    // Six sidedefs in all, at n = 0, 500 and so on to 2500, each five lines long.
    if (n % 500 == 0) {
      text += "sidedef\n{\ntexturetop = \"WASTE01\";\nsector = " + std::to_string(n) + ";\n}\n";
      expected += "side " + std::to_string(n) + "\n";
      lines += 5;
    }
  }
  // The missing semicolon shows at the brace, still on this line, so its number is the line feeds
  // before it plus one. The block is not closed properly and adds nothing to the log.
  text += "thing { type = 1 }\n";
  expected += "error " + std::to_string(lines + 1) + "\n";
  // The first size is larger than the text and so feeds it in one piece. Sizes such as 4099, 63
  // and 17 are no multiples of 64, which moves the cuts through the index's words.
  for (size_t piece : {size_t{1} << 20, size_t{65536}, size_t{4099}, size_t{64}, size_t{63}, size_t{17}, size_t{1}}) {
    std::vector<size_t> cuts;
    for (size_t cut = piece; cut < text.size(); cut += piece) cuts.push_back(cut);
    ASSERT_EQ(parsed(text, cuts), expected) << "pieces of " << piece << " bytes";
  }
}

// The sidedef and the vertex leave no line at all, and v1 and twosided log as -1 and 0 although
// the text sets them. Type, special and the presence bits still arrive.
TEST(TextmapParserTest, WithoutGeometryOnlyTheCensusFieldsArrive) {
  EXPECT_EQ(parsed("namespace = \"hexen\"; thing { type = 1; x = 5; y = 6; coop = true; }"
                   " linedef { special = 70; v1 = 3; twosided = true; } sidedef { sector = 2; } vertex { x = 1; }",
                   {}, false),
            "ns \"hexen\"\nthing 1 200 0 0\nline 70 0 -1 -1 -1 -1 0\n");
}

TEST(TextmapParserTest, ARefusedNamespaceStopsTheParse) {
  RecordingSink sink;
  sink.acceptNamespace = false;
  udmf::TextmapParser parser(sink);
  // The tail would be a syntax error if it were read, so the missing error line shows that the
  // parser stopped at the name.
  parser.feed(bytesOf("namespace = \"doom\"; thing { type = 1; } garbage ! "));
  parser.finish();
  EXPECT_TRUE(parser.stopped());
  // finish() after a refusal must not turn the unread rest into an error.
  EXPECT_FALSE(parser.errorLine());
  EXPECT_EQ(sink.log, "ns \"doom\"\n");
}

TEST(TextmapParserTest, NothingIsReadAfterASyntaxError) {
  RecordingSink sink;
  udmf::TextmapParser parser(sink);
  parser.feed(bytesOf("thing { type = 1; }\n@\n"));
  // A well-formed block in a later piece: the error has to outlast the feed that found it.
  parser.feed(bytesOf("thing { type = 2; }\n"));
  parser.finish();
  EXPECT_EQ(sink.log, "ns \"\"\nthing 1 000 0 0\n");
  EXPECT_EQ(parser.errorLine(), 2u);
}

}  // namespace
}  // namespace census
