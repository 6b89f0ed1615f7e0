#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "udmf/textmap_sink.h"

namespace udmf {

class TextIndex;

// Reads a TEXTMAP lump fed in pieces of any size, in bounded memory: no
// document is built, each block's wanted fields are handed to the sink as
// it closes. Grammar: global assignments and blocks of assignments; a name
// is any run of letters, digits and '_'; values are integers (decimal, 0x
// hex, leading-0 octal), floats, quoted strings with backslash escapes and
// bare keywords such as true and false, a number's sign may stand apart
// from it; // and /* */ comments between any tokens; names compare
// case-insensitively.
class TextmapParser {
 public:
  explicit TextmapParser(TextmapSink& sink);
  ~TextmapParser();

  // Parses the next bytes. After a syntax error or a stop they are ignored.
  void feed(std::span<const uint8_t> bytes);
  // The end of the lump: an open block, string, comment or statement is a
  // syntax error there.
  void finish();

  // The sink refused the namespace.
  bool stopped() const { return phase_ == Phase::stopped; }
  // The line of the syntax error: 1 + the LF bytes before it.
  std::optional<uint64_t> errorLine() const;

  // Longest name, value and kept string held; longer ones are still read.
  static constexpr size_t kNameCap = 16;
  static constexpr size_t kWordCap = 64;
  static constexpr size_t kStringCap = 64;

 private:
  enum class Phase : uint8_t { parsing, failed, stopped };
  // Where the bytes stand within a token.
  enum class Lex : uint8_t {
    space, slash, lineComment, blockComment, blockCommentStar,
    name, word, wordSlash, string, stringEscape
  };
  // What the grammar takes next.
  enum class Expect : uint8_t { statement, equalsOrBrace, globalValue, globalEnd, field, equals, value, fieldEnd };

  // Handles the first byte of a token, setting `lex` to what follows;
  // false when it is a syntax error.
  bool startToken(uint8_t c, Lex& lex);
  // Steps over blanks and one-byte tokens to the start of a longer token or
  // the end of the bytes; false at a syntax error.
  bool toNextToken(const uint8_t*& p, const uint8_t* end, Lex& lex);
  // Reads whole statements of the common shapes straight from the bytes:
  // `name = value;` and `}` inside a block, `name {` outside one. Returns
  // where it stopped: the end of the bytes, or the start of a statement it
  // leaves to the token machine (cut short, commented, unusual or wrong).
  const uint8_t* readStatements(const uint8_t* p, const uint8_t* end);
  // Reads the statements of the usual shapes, `name = value;` with a plain
  // value or string, a block's closing `}` and its heading, from the masks
  // of the bytes indexed a stretch at a time. Returns where it stopped: the
  // end of the bytes or the start of a statement it leaves to readStatements.
  const uint8_t* readFields(const uint8_t* from, const uint8_t* end);
  void appendToWord(uint8_t c);
  // Makes room in a full word by dropping leading zeros beyond two.
  void compactLeadingZeros();
  void endName();
  // Sets the current field from the value just read.
  void endWord();
  void assignValue(std::string_view text, bool cut);
  // Sets the presence bit of the current field, one of skill1 … dm, from its value.
  void setPresence(std::string_view text);
  void endString();
  void openBlock();
  void closeBlock();
  bool sendNamespace(std::string_view name);
  void fail();

  TextmapSink& sink_;
  const bool geometry_;
  // The masks of the stretch of a piece whose statements readFields walks.
  std::unique_ptr<TextIndex> index_;
  Phase phase_ = Phase::parsing;
  Lex lex_ = Lex::space;
  Expect expect_ = Expect::statement;
  uint64_t lineFeeds_ = 0;
  uint64_t errorLine_ = 0;
  bool namespaceSent_ = false;
  // The namespace statement's value was a string, now in `string_`.
  bool pendingNamespace_ = false;

  // The current name, lower-cased; `nameLength_` counts past the cap.
  char name_[kNameCap];
  size_t nameLength_ = 0;
  // The name that opened the statement, the open block's kind and the
  // field being assigned, each 0 when the parser does not keep it.
  uint8_t statementName_ = 0;
  uint8_t block_ = 0;
  uint8_t field_ = 0;
  // The fields kept of the open block, a bit per name.
  uint32_t keptFields_ = 0;
  // The first bytes of those fields' names, a bit for each value of their low five bits.
  uint32_t keptFirstBytes_ = 0;

  char word_[kWordCap];
  size_t wordLength_ = 0;
  bool wordCut_ = false;
  // `word_` holds only a sign; blanks and comments may stand before the rest.
  bool signPending_ = false;
  // The namespace's text, the only string kept.
  std::string string_;
  bool keepString_ = false;

  TextmapThing thing_;
  TextmapLinedef linedef_;
  TextmapSidedef sidedef_;
  TextmapVertex vertex_;
  TextmapSector sector_;
};

}  // namespace udmf
