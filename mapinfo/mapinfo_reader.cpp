/*
 * Reads map titles and clusters out of a MAPINFO text in two passes: the text is cut into tokens
 * that remember their line, then a Reader walks them in the braced or the line form. An include is
 * read by a second Reader over its own tokens, which writes to the same titles and shares the
 * count of includes and the chain of names being read. Damage travels as an exception through the
 * nested readers up to the entry function, which returns it; what was stored before it stays.
 */
#include "mapinfo/mapinfo_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace mapinfo {

namespace {

enum class TokenKind { word, string, open, close, equals };

struct Token {
  TokenKind kind = TokenKind::word;
  std::string text;
  int line = 1;
  // Set when no earlier token ends on this line; the line form tells headers and properties from
  // their arguments by it.
  bool firstOnLine = false;
};

struct Damage {
  MapInfoDamage damage;
};

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The text as tokens; comments (`//`, `/* */`, `;`) are dropped. A string
// or comment left open ends the tokens, and its damage is kept.
struct Tokens {
  std::vector<Token> tokens;
  // Raised only once the tokens before it have been used, so maps read ahead of the damage are
  // kept.
  std::optional<MapInfoDamage> fault;
};

Tokens tokenize(std::string_view text) {
  Tokens result;
  std::vector<Token>& tokens = result.tokens;
  int line = 1;
  int lastTokenLine = 0;
  size_t at = 0;
  auto push = [&](TokenKind kind, std::string word, int startLine) {
    tokens.push_back({kind, std::move(word), startLine, startLine != lastTokenLine});
    lastTokenLine = line;
  };
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      ++line;
      ++at;
    } else if (isSpace(c) || c == ',' || c == '\0') {
      ++at;
    } else if (c == ';' || (c == '/' && at + 1 < text.size() && text[at + 1] == '/')) {
      while (at < text.size() && text[at] != '\n') ++at;
    } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      const int start = line;
      size_t end = text.find("*/", at + 2);
      if (end == std::string_view::npos) {
        result.fault = MapInfoDamage{"UNTERMINATED COMMENT", start};
        break;
      }
      line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                          text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      at = end + 2;
    } else if (c == '"') {
      const int start = line;
      std::string value;
      ++at;
      for (;;) {
        if (at >= text.size()) {
          result.fault = MapInfoDamage{"UNTERMINATED STRING", start};
          return result;
        }
        char s = text[at++];
        if (s == '"') break;
        if (s == '\\' && at < text.size()) s = text[at++];
        if (s == '\n') ++line;
        value += s;
      }
      // A string spanning lines leaves the next token on its last line.
      const int saved = line;
      line = start;
      push(TokenKind::string, std::move(value), start);
      line = saved;
      lastTokenLine = saved;
    } else if (c == '{' || c == '}' || c == '=') {
      push(c == '{' ? TokenKind::open : c == '}' ? TokenKind::close : TokenKind::equals, std::string(1, c), line);
      ++at;
    } else {
      size_t end = at;
      while (end < text.size() && !isSpace(text[end]) && std::string_view("\"{}=,;").find(text[end]) == std::string_view::npos &&
             !(text[end] == '/' && end + 1 < text.size() && (text[end + 1] == '/' || text[end + 1] == '*'))) {
        ++end;
      }
      push(TokenKind::word, std::string(text.substr(at, end - at)), line);
      at = end;
    }
  }
  return result;
}

// The whole word must be a decimal int: `07` gives 7 and `-1` gives -1, but `7a`, `+7`, a number
// too large and a quoted "7" give nothing.
std::optional<int> numberOf(const Token& token) {
  if (token.kind != TokenKind::word) return std::nullopt;
  int value = 0;
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

// A map's name: a number N stands for MAPnn.
std::string mapKey(const Token& token) {
  // 7 and `007` both become MAP07, 12 becomes MAP12 and 123 MAP123. A negative number or a quoted
  // one is kept as text, so `-1` is keyed as `-1`.
  if (std::optional<int> number = numberOf(token); number && *number >= 0) {
    std::string digits = std::to_string(*number);
    return "MAP" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
  }
  return upper(token.text);
}

bool isWord(const Token& token, std::string_view word) {
  return token.kind == TokenKind::word && upper(token.text) == word;
}

// One Reader serves one text. References to tokens stay good through an include, because the
// nested Reader fills its own `tokens_`, and this one's are not changed once the walk has begun.
class Reader {
 public:
  Reader(const IncludeLookup& include, MapTitles& titles, int& includes)
      : include_(include), titles_(titles), includes_(includes) {}

  void read(std::string_view text, int depth, std::vector<std::string>& chain) {
    Tokens read = tokenize(text);
    tokens_ = std::move(read.tokens);
    fault_ = read.fault;
    // Asked of the tokens, so a `{` inside a string or comment does not choose the braced form; an
    // included text chooses its form for itself.
    braced_ = std::any_of(tokens_.begin(), tokens_.end(), [](const Token& t) { return t.kind == TokenKind::open; });
    depth_ = depth;
    chain_ = &chain;
    at_ = 0;
    if (braced_) {
      readBraced();
    } else {
      readLines();
    }
    if (fault_) throw Damage{*fault_};
  }

 private:
  bool atEnd() const { return at_ >= tokens_.size(); }
  int lastLine() const { return tokens_.empty() ? 1 : tokens_.back().line; }
  // The end of the tokens where more was wanted: the damage that cut them
  // short, if one did, is the cause.
  [[noreturn]] void endReached(std::string_view missing, int line) const {
    if (fault_) throw Damage{*fault_};
    throw Damage{{std::string(missing), line}};
  }
  const Token& next(std::string_view missing) {
    if (atEnd()) endReached(missing, lastLine());
    return tokens_[at_++];
  }

  // `map NAME "TITLE"` or `map NAME lookup KEY`: the map's entry, fresh.
  MapTitle& mapHeader(const Token& keyword) {
    const Token& name = next("MAP WITHOUT A NAME");
    if (!braced_ && name.firstOnLine) throw Damage{{"MAP WITHOUT A NAME", keyword.line}};
    if ((name.kind != TokenKind::word && name.kind != TokenKind::string) || name.text.empty()) {
      throw Damage{{"MAP WITHOUT A NAME", keyword.line}};
    }
    const std::string key = mapKey(name);
    const Token& title = next("MAP WITHOUT A TITLE");
    if (!braced_ && title.firstOnLine) throw Damage{{"MAP WITHOUT A TITLE", keyword.line}};
    MapTitle entry;
    // Only a bare `lookup` counts; a quoted "lookup" is a title. The key itself is stored as the
    // title, not the text it stands for.
    if (isWord(title, "LOOKUP")) {
      const Token& lookup = next("LOOKUP WITHOUT A KEY");
      entry.title = lookup.text;
    } else if (title.kind == TokenKind::string || title.kind == TokenKind::word) {
      entry.title = title.text;
    } else {
      throw Damage{{"MAP WITHOUT A TITLE", title.line}};
    }
    // Reached only when the header could be read, so a damaged one leaves an earlier definition as
    // it was. A good one replaces it whole, its cluster included. The reference returned stays
    // valid while other maps are added, as std::map does not move its nodes.
    MapTitle& held = titles_[key];
    held = std::move(entry);
    return held;
  }

  void includeText(const Token& keyword) {
    const Token& name = next("INCLUDE WITHOUT A NAME");
    const std::string key = upper(name.text);
    // The outermost text has depth 0, so an include at depth 8 is read and one inside it is
    // refused.
    if (depth_ + 1 > kIncludeDepth) throw Damage{{"INCLUDES NESTED TOO DEEP", keyword.line}};
    // Texts that include each other many times over would be read without end.
    if (++includes_ > kIncludeCount) throw Damage{{"TOO MANY INCLUDES", keyword.line}};
    // The chain holds only the includes still open: one text may be included twice in a row, but
    // not from within itself, whatever the case of its name.
    if (std::find(chain_->begin(), chain_->end(), key) != chain_->end()) {
      throw Damage{{"INCLUDE LOOP AT " + key, keyword.line}};
    }
    std::optional<std::string> text = include_ ? include_(name.text) : std::nullopt;
    if (!text) throw Damage{{"INCLUDE OF MISSING " + key, keyword.line}};
    chain_->push_back(key);
    Reader inner(include_, titles_, includes_);
    try {
      inner.read(*text, depth_ + 1, *chain_);
    } catch (Damage& damage) {
      // The innermost include is named, and the outer ones find ` IN ` and add nothing, as the
      // line is one of that innermost text.
      if (damage.damage.reason.find(" IN ") == std::string::npos) damage.damage.reason += " IN " + key;
      throw;
    }
    chain_->pop_back();
  }

  // Walks a block whose `{` has just been passed, nested blocks with it, up
  // to its `}`; `visit` sees each token with the depth after it.
  template <typename Visit>
  void walkBlock(int openLine, Visit visit) {
    int depth = 1;
    while (depth > 0) {
      if (atEnd()) endReached("BLOCK NOT CLOSED", openLine);
      const Token& token = tokens_[at_++];
      if (token.kind == TokenKind::open) ++depth;
      if (token.kind == TokenKind::close) --depth;
      visit(token, depth);
    }
  }

  void skipBlock(int openLine) {
    walkBlock(openLine, [](const Token&, int) {});
  }

  void readBraced() {
    while (!atEnd()) {
      const Token& token = tokens_[at_++];
      if (isWord(token, "MAP")) {
        MapTitle& entry = mapHeader(token);
        const Token& open = next("MAP WITHOUT {");
        if (open.kind != TokenKind::open) throw Damage{{"MAP WITHOUT {", open.line}};
        readMapBlock(entry, open.line);
      } else if (isWord(token, "INCLUDE")) {
        includeText(token);
      } else if (token.kind == TokenKind::open) {
        skipBlock(token.line);
      } else if (token.kind == TokenKind::close) {
        throw Damage{{"} WITHOUT {", token.line}};
      }
    }
  }

  void readMapBlock(MapTitle& entry, int openLine) {
    walkBlock(openLine, [&](const Token& token, int depth) {
      // At depth 1 only, so a nested block's cluster is ignored. `at_` is already past the word:
      // in `cluster = 5` it is at `=`, with the 5 one further. A text ending at the `=` is left to
      // walkBlock, which reports the block as not closed.
      if (depth == 1 && isWord(token, "CLUSTER") && at_ + 1 < tokens_.size() &&
          tokens_[at_].kind == TokenKind::equals) {
        const Token& value = tokens_[at_ + 1];
        std::optional<int> number = numberOf(value);
        if (!number) throw Damage{{"CLUSTER WITHOUT A NUMBER", value.line}};
        entry.cluster = *number;
        at_ += 2;
      }
    });
  }

  // The word must open its line, so a title or argument that reads `map` does not end the lines of
  // the map before it.
  static bool beginsBlock(const Token& token) {
    return token.firstOnLine && (isWord(token, "MAP") || isWord(token, "CLUSTERDEF") || isWord(token, "EPISODE") ||
                                 isWord(token, "DEFAULTMAP") || isWord(token, "INCLUDE"));
  }

  // Lines under another header are skipped up to the next header, which is left for the loop to
  // take.
  void readLines() {
    while (!atEnd()) {
      const Token& token = tokens_[at_++];
      if (!token.firstOnLine) continue;
      if (isWord(token, "MAP")) {
        MapTitle& entry = mapHeader(token);
        readMapLines(entry);
      } else if (isWord(token, "INCLUDE")) {
        includeText(token);
      } else if (beginsBlock(token)) {
        while (!atEnd() && !beginsBlock(tokens_[at_])) ++at_;
      }
    }
  }

  void readMapLines(MapTitle& entry) {
    while (!atEnd() && !beginsBlock(tokens_[at_])) {
      const Token& token = tokens_[at_++];
      if (!token.firstOnLine || !isWord(token, "CLUSTER")) continue;
      if (atEnd() || tokens_[at_].firstOnLine) throw Damage{{"CLUSTER WITHOUT A NUMBER", token.line}};
      std::optional<int> number = numberOf(tokens_[at_]);
      if (!number) throw Damage{{"CLUSTER WITHOUT A NUMBER", token.line}};
      entry.cluster = *number;
      ++at_;
    }
  }

  const IncludeLookup& include_;
  MapTitles& titles_;
  int& includes_;
  std::vector<Token> tokens_;
  size_t at_ = 0;
  bool braced_ = false;
  int depth_ = 0;
  std::vector<std::string>* chain_ = nullptr;
  std::optional<MapInfoDamage> fault_;
};

}  // namespace

// Only Damage becomes a result; what `include` or an allocation throws passes through to the
// caller.
std::optional<MapInfoDamage> readMapInfo(std::string_view text, const IncludeLookup& include, MapTitles& titles) {
  std::vector<std::string> chain;
  int includes = 0;
  Reader reader(include, titles, includes);
  try {
    reader.read(text, 0, chain);
  } catch (const Damage& damage) {
    return damage.damage;
  }
  return std::nullopt;
}

}  // namespace mapinfo
