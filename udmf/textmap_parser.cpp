#include "udmf/textmap_parser.h"

#include "udmf/block_masks.h"
#include "udmf/text_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace udmf {

namespace {

// The names the parser knows: the namespace, five block kinds and the fields it keeps.
enum Name : uint8_t {
  unknownName,
  namespaceName,
  thingBlock,
  linedefBlock,
  sidedefBlock,
  vertexBlock,
  sectorName,  // a block kind, and a sidedef's field
  typeField,
  xField,
  yField,
  skill1Field,  // skill1 … dm in ThingPresence order
  skill2Field,
  skill3Field,
  skill4Field,
  skill5Field,
  class1Field,
  class2Field,
  class3Field,
  singleField,
  coopField,
  dmField,
  specialField,
  arg3Field,
  v1Field,
  v2Field,
  sidefrontField,
  sidebackField,
  twosidedField,
};

// A name of at most 16 bytes as two little-endian words, zero past its end;
// name bytes never are zero, so the words alone tell every name apart. `| 0x20`
// folds the case of letters and leaves digits as they are ('_' becomes DEL,
// which no known name holds).
struct NameKey {
  uint64_t low = 0;
  uint64_t high = 0;

  constexpr bool operator==(const NameKey&) const = default;
  constexpr size_t slot() const {
    // A multiplier under which every known name has a slot of its own.
    return static_cast<size_t>((low ^ std::rotl(high, 29)) * 0x6A85232E2CE6823Fu >> 58);
  }
};

constexpr NameKey keyOfLower(std::string_view text) {
  NameKey key;
  for (size_t i = 0; i < text.size(); ++i) {
    (i < 8 ? key.low : key.high) |= static_cast<uint64_t>(static_cast<uint8_t>(text[i])) << (i % 8 * 8);
  }
  return key;
}

constexpr uint64_t kFold = 0x2020202020202020u;

// The bytes of a name of each length 0 … 16 within its two words.
constexpr std::array<NameKey, 17> buildNameMasks() {
  std::array<NameKey, 17> masks{};
  for (size_t length = 0; length <= 16; ++length) {
    for (size_t i = 0; i < length; ++i) (i < 8 ? masks[length].low : masks[length].high) |= uint64_t{0xFF} << (i % 8 * 8);
  }
  return masks;
}

constexpr std::array<NameKey, 17> kNameMasks = buildNameMasks();

// The key of the `length` (1 … 16) name bytes at `text`, in any case. Reads
// the 16 bytes at once when `end` allows.
[[gnu::always_inline]] inline NameKey keyOf(const uint8_t* text, size_t length, const uint8_t* end) {
  NameKey key;
  if (end - text >= 16 && std::endian::native == std::endian::little) {
    std::memcpy(&key.low, text, 8);
    std::memcpy(&key.high, text + 8, 8);
  } else {
    for (size_t i = 0; i < length; ++i) (i < 8 ? key.low : key.high) |= uint64_t{text[i]} << (i % 8 * 8);
  }
  key.low = (key.low | kFold) & kNameMasks[length].low;
  key.high = (key.high | kFold) & kNameMasks[length].high;
  return key;
}

struct NameSlot {
  NameKey key;
  Name name = unknownName;
};

constexpr size_t kNameSlots = 64;

// The known names by key, each in its own slot: one multiplication and a
// compare of two words per name read, with no branch.
constexpr std::array<NameSlot, kNameSlots> buildNameTable() {
  constexpr std::pair<std::string_view, Name> names[] = {
      {"namespace", namespaceName}, {"thing", thingBlock},    {"linedef", linedefBlock},
      {"sidedef", sidedefBlock},    {"vertex", vertexBlock},  {"sector", sectorName},
      {"type", typeField},          {"x", xField},            {"y", yField},
      {"skill1", skill1Field},      {"skill2", skill2Field},  {"skill3", skill3Field},
      {"skill4", skill4Field},      {"skill5", skill5Field},  {"class1", class1Field},
      {"class2", class2Field},      {"class3", class3Field},  {"single", singleField},
      {"coop", coopField},          {"dm", dmField},          {"special", specialField},
      {"arg3", arg3Field},          {"v1", v1Field},          {"v2", v2Field},
      {"sidefront", sidefrontField}, {"sideback", sidebackField}, {"twosided", twosidedField},
  };
  std::array<NameSlot, kNameSlots> table{};
  for (const auto& [text, name] : names) {
    const NameKey key = keyOfLower(text);
    NameSlot& slot = table[key.slot()];
    // Two names in one slot would stop the build here: the multiplier is chosen so that none share.
    if (slot.name != unknownName) throw "two known names share a slot";
    slot = NameSlot{key, name};
  }
  return table;
}

constexpr std::array<NameSlot, kNameSlots> kNameTable = buildNameTable();

// The name of `length` bytes at `text`, in any case; unknown past the cap.
[[gnu::always_inline]] inline Name lookUp(const uint8_t* text, size_t length, const uint8_t* end) {
  if (length == 0 || length > 16) return unknownName;
  const NameKey key = keyOf(text, length, end);
  const NameSlot& slot = kNameTable[key.slot()];
  return ((slot.key.low ^ key.low) | (slot.key.high ^ key.high)) == 0 ? slot.name : unknownName;
}

// Byte classes, looked up once per byte.
enum : uint8_t { spaceByte = 1, nameByte = 2, wordStopByte = 4, stringStopByte = 8 };

constexpr std::array<uint8_t, 256> buildClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c : {' ', '\t', '\n', '\r', '\v', '\f'}) classes[static_cast<size_t>(c)] = spaceByte | wordStopByte;
  for (int c : {'{', '}', '(', ')', ';', '"', '\'', '='}) classes[static_cast<size_t>(c)] = wordStopByte;
  for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<size_t>(c)] = nameByte;
  for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<size_t>(c)] = nameByte;
  classes['_'] = nameByte;
  for (int c : {'"', '\\', '\n'}) classes[static_cast<size_t>(c)] |= stringStopByte;
  for (int c = '0'; c <= '9'; ++c) classes[static_cast<size_t>(c)] = nameByte;
  return classes;
}

constexpr std::array<uint8_t, 256> kClasses = buildClasses();

uint8_t lowered(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + ('a' - 'A')) : c; }

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (lowered(static_cast<uint8_t>(text[i])) != static_cast<uint8_t>(lower[i])) return false;
  }
  return true;
}

// A bare value as the grammar reads it.
struct WordValue {
  enum Kind : uint8_t { integer, real, yes, no, keyword } kind = keyword;
  int64_t whole = 0;
  double number = 0;
};

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Digits in `base`, at least one; a value too large for 64 bits saturates.
std::optional<uint64_t> unsignedDigits(std::string_view digits, unsigned base) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  // Up to 15 digits fit in 64 bits in every base read (16 ** 15 < 2 ** 64): no test for overflow, no division.
  if (digits.size() <= 15) {
    for (char c : digits) {
      auto d = static_cast<unsigned>(digitValue(c));
      if (d >= base) return std::nullopt;
      value = value * base + d;
    }
    return value;
  }
  bool saturated = false;
  for (char c : digits) {
    auto d = static_cast<unsigned>(digitValue(c));
    if (d >= base) return std::nullopt;
    if (value > (std::numeric_limits<uint64_t>::max() - d) / base) saturated = true;
    value = value * base + d;
  }
  return saturated ? std::numeric_limits<uint64_t>::max() : value;
}

// [+-], digits, '.', more digits and an exponent, as a float is written; either part of the mantissa may be empty.
bool isFloatText(std::string_view text) {
  size_t i = 0;
  auto digits = [&] {
    size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t mantissa = digits();
  // Without a point or an exponent it would be an integer, or no number at all ("09").
  bool point = i < text.size() && text[i] == '.';
  if (point) {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  bool exponent = i < text.size() && (text[i] == 'e' || text[i] == 'E');
  if (exponent) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return (point || exponent) && i == text.size();
}

// `true` in any case.
inline bool isTrue(std::string_view text) {
  if (text.size() != 4) return false;
  // The four bytes folded at once: only 'T'/'t' … 'E'/'e' fold to the letters of "true".
  constexpr uint32_t kTrue = std::endian::native == std::endian::little ? 0x65757274u : 0x74727565u;
  uint32_t word = 0;
  std::memcpy(&word, text.data(), 4);
  return (word | 0x20202020u) == kTrue;
}

WordValue classify(std::string_view text, bool cut) {
  WordValue value;
  if (cut) return value;  // longer than any number a field of the census holds
  if (equalsIgnoringCase(text, "true")) return WordValue{WordValue::yes};
  if (equalsIgnoringCase(text, "false")) return WordValue{WordValue::no};
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  std::optional<uint64_t> whole;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    whole = unsignedDigits(digits.substr(2), 16);
  } else if (!digits.empty() && digits[0] == '0') {
    whole = unsignedDigits(digits, 8);
  } else {
    whole = unsignedDigits(digits, 10);
  }
  if (whole) {
    constexpr uint64_t largest = std::numeric_limits<int64_t>::max();
    value.kind = WordValue::integer;
    if (!negative) {
      value.whole = *whole > largest ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(*whole);
    } else {
      value.whole = *whole > largest ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(*whole);
    }
    value.number = static_cast<double>(value.whole);
    return value;
  }
  if (isFloatText(text)) {
    // from_chars takes no '+'.
    std::string_view unsigned_text = text[0] == '+' ? text.substr(1) : text;
    double number = 0;
    auto result = std::from_chars(unsigned_text.data(), unsigned_text.data() + unsigned_text.size(), number);
    // Out of range: the sign is kept, the size is beyond every field.
    if (result.ec == std::errc::result_out_of_range) number = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    value.kind = WordValue::real;
    value.number = number;
    constexpr double limit = 9.2e18;
    if (number >= -limit && number <= limit) {
      value.whole = static_cast<int64_t>(number);
    } else {
      value.whole = number < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return value;
  }
  return value;
}

static_assert(twosidedField < 32 && sectorName < 8, "a name is a bit of a word, a block kind an index of eight");

bool isBlockKind(uint8_t name) { return name >= thingBlock && name <= sectorName; }

// Whether the parser keeps `field` of a `block`; geometry only on request.
constexpr bool isKept(uint8_t block, uint8_t field, bool geometry) {
  switch (block) {
    case thingBlock:
      if (field == typeField || (field >= skill1Field && field <= dmField)) return true;
      return geometry && (field == xField || field == yField);
    case linedefBlock:
      if (field == specialField || field == arg3Field) return true;
      return geometry && field >= v1Field && field <= twosidedField;
    case sidedefBlock:
      return geometry && field == sectorName;
    case vertexBlock:
      return geometry && (field == xField || field == yField);
    case sectorName:
      return field == specialField;
    default:
      return false;
  }
}

// The fields kept of each kind of block (indexed by its name), a bit per name; [1] with geometry.
constexpr std::array<std::array<uint32_t, 8>, 2> buildKeptFields() {
  std::array<std::array<uint32_t, 8>, 2> kept{};
  for (unsigned geometry = 0; geometry < 2; ++geometry) {
    for (uint8_t block = 0; block < 8; ++block) {
      for (uint8_t field = 0; field <= twosidedField; ++field) {
        if (isKept(block, field, geometry != 0)) kept[geometry][block] |= 1u << field;
      }
    }
  }
  return kept;
}

constexpr std::array<std::array<uint32_t, 8>, 2> kKeptFields = buildKeptFields();

// The first bytes of the names each kind of block keeps, a bit for each value of their low five bits.
constexpr std::array<std::array<uint32_t, 8>, 2> buildKeptFirstBytes() {
  std::array<std::array<uint32_t, 8>, 2> first{};
  for (unsigned geometry = 0; geometry < 2; ++geometry) {
    for (uint8_t block = 0; block < 8; ++block) {
      for (const NameSlot& slot : kNameTable) {
        if (slot.name != unknownName && (kKeptFields[geometry][block] >> slot.name & 1u) != 0) {
          first[geometry][block] |= 1u << (slot.key.low & 31u);
        }
      }
    }
  }
  return first;
}

constexpr std::array<std::array<uint32_t, 8>, 2> kKeptFirstBytes = buildKeptFirstBytes();

}  // namespace

TextmapParser::TextmapParser(TextmapSink& sink)
    : sink_(sink), geometry_(sink.wantsGeometry()), index_(std::make_unique<TextIndex>()) {
  string_.reserve(kStringCap);
}

TextmapParser::~TextmapParser() = default;

std::optional<uint64_t> TextmapParser::errorLine() const {
  if (phase_ != Phase::failed) return std::nullopt;
  return errorLine_;
}

void TextmapParser::fail() {
  phase_ = Phase::failed;
  errorLine_ = lineFeeds_ + 1;
}

bool TextmapParser::sendNamespace(std::string_view name) {
  namespaceSent_ = true;
  if (!sink_.onNamespace(name)) {
    phase_ = Phase::stopped;
    return false;
  }
  return true;
}

bool TextmapParser::toNextToken(const uint8_t*& position, const uint8_t* end, Lex& lex) {
  const uint8_t* p = position;
  uint64_t lineFeeds = lineFeeds_;
  bool valid = true;
  while (p < end) {
    uint8_t c = *p;
    if ((kClasses[c] & spaceByte) != 0) {
      lineFeeds += c == '\n';
      ++p;
      continue;
    }
    lineFeeds_ = lineFeeds;
    valid = startToken(c, lex);
    if (!valid) break;
    ++p;
    if (lex != Lex::space || phase_ != Phase::parsing) break;
    // A statement has ended: the next is for readStatements.
    if (expect_ == Expect::field || expect_ == Expect::statement) break;
  }
  if (valid) lineFeeds_ = lineFeeds;
  position = p;
  return valid;
}

void TextmapParser::feed(std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  const uint8_t* const end = p + bytes.size();
  // Held in a local for the loop; each token's end goes straight on to the next
  // token, so most bytes never pass through the dispatch below.
  Lex lex = lex_;
  while (p < end && phase_ == Phase::parsing) {
    switch (lex) {
      case Lex::space:
        if (expect_ == Expect::field || expect_ == Expect::statement) {
          p = readStatements(p, end);
          if (p == end) break;
        }
        if (!toNextToken(p, end, lex)) return fail();
        break;
      case Lex::slash:
        if (*p == '/' || *p == '*') {
          lex = *p == '/' ? Lex::lineComment : Lex::blockComment;
          ++p;
        } else if (expect_ == Expect::value || expect_ == Expect::globalValue) {
          // A bare value may hold a '/'.
          if (!signPending_) {
            wordLength_ = 0;
            wordCut_ = false;
          }
          signPending_ = false;
          appendToWord('/');
          lex = Lex::word;
        } else {
          return fail();
        }
        break;
      case Lex::lineComment:
        while (p < end && *p != '\n') ++p;
        if (p < end) {
          ++lineFeeds_;
          ++p;
          lex = Lex::space;
        }
        break;
      case Lex::blockComment:
        while (p < end && *p != '*') lineFeeds_ += *p++ == '\n';
        if (p < end) {
          ++p;
          lex = Lex::blockCommentStar;
        }
        break;
      case Lex::blockCommentStar:
        if (*p == '/') {
          lex = Lex::space;
        } else if (*p != '*') {
          lineFeeds_ += *p == '\n';
          lex = Lex::blockComment;
        }
        ++p;
        break;
      case Lex::name: {
        // Locals, so the loop keeps them in registers.
        size_t length = nameLength_;
        while (p < end && (kClasses[*p] & nameByte) != 0) {
          uint8_t c = lowered(*p++);
          if (length < kNameCap) name_[length] = static_cast<char>(c);
          ++length;
        }
        nameLength_ = length;
        if (p == end) break;
        endName();
        lex = Lex::space;
        if (!toNextToken(p, end, lex)) return fail();
        break;
      }
      case Lex::word: {
        // Most values are of fields the parser does not keep: they are only stepped over.
        const bool kept = field_ != unknownName;
        bool ended = false;
        while (p < end) {
          uint8_t c = *p;
          if ((kClasses[c] & wordStopByte) != 0) {
            ended = true;
            break;
          }
          ++p;
          if (c == '/') {
            lex = Lex::wordSlash;
            break;
          }
          if (!kept) continue;
          if (wordLength_ < kWordCap) {
            word_[wordLength_++] = static_cast<char>(c);
          } else {
            appendToWord(c);
          }
        }
        if (!ended) break;
        endWord();
        lex = Lex::space;
        if (!toNextToken(p, end, lex)) return fail();
        break;
      }
      case Lex::wordSlash:
        if (*p == '/' || *p == '*') {
          endWord();
          lex = *p == '/' ? Lex::lineComment : Lex::blockComment;
          ++p;
        } else {
          appendToWord('/');
          lex = Lex::word;
        }
        break;
      case Lex::string: {
        bool ended = false;
        while (p < end) {
          uint8_t c = *p++;
          if ((kClasses[c] & stringStopByte) == 0) {
            if (keepString_ && string_.size() < kStringCap) string_.push_back(static_cast<char>(c));
            continue;
          }
          if (c == '"') {
            ended = true;
            break;
          }
          if (c == '\\') {
            lex = Lex::stringEscape;
            break;
          }
          ++lineFeeds_;
          if (keepString_ && string_.size() < kStringCap) string_.push_back(static_cast<char>(c));
        }
        if (!ended) break;
        endString();
        lex = Lex::space;
        if (!toNextToken(p, end, lex)) return fail();
        break;
      }
      case Lex::stringEscape: {
        // The escaped byte stands for itself.
        uint8_t c = *p++;
        lineFeeds_ += c == '\n';
        if (keepString_ && string_.size() < kStringCap) string_.push_back(static_cast<char>(c));
        lex = Lex::string;
        break;
      }
    }
  }
  lex_ = lex;
}

void TextmapParser::finish() {
  if (phase_ != Phase::parsing) return;
  switch (lex_) {
    case Lex::name:
      endName();
      break;
    case Lex::wordSlash:
      appendToWord('/');
      endWord();
      break;
    case Lex::word:
      endWord();
      break;
    case Lex::slash:
    case Lex::blockComment:
    case Lex::blockCommentStar:
    case Lex::string:
    case Lex::stringEscape:
      return fail();
    case Lex::space:
    case Lex::lineComment:
      break;
  }
  lex_ = Lex::space;
  if (phase_ == Phase::parsing && expect_ != Expect::statement) fail();
}

namespace {

bool isSpace(uint8_t c) { return (kClasses[c] & spaceByte) != 0; }

#if defined(__SSE2__)
// Bytes c with from <= c < from + count, as a mask of 16 lanes.
inline __m128i inRange(__m128i bytes, uint8_t from, uint8_t count) {
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - from)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(0x80 + count)));
}

inline __m128i equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

// The first byte of 16 whose lane is not set in `mask`, or 16.
inline int firstClear(__m128i mask) {
  const auto clear = static_cast<unsigned>(~_mm_movemask_epi8(mask)) & 0xFFFFu;
  return clear == 0 ? 16 : std::countr_zero(clear);
}
#endif

// The end of the run of name bytes at `p`; 16 bytes a step where they can be read.
inline const uint8_t* skipName(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i letter = inRange(_mm_or_si128(b, _mm_set1_epi8(0x20)), 'a', 26);
    const int at = firstClear(_mm_or_si128(_mm_or_si128(letter, inRange(b, '0', 10)), equal(b, '_')));
    if (at < 16) return p + at;
    p += 16;
  }
#endif
  while (p < end && (kClasses[*p] & nameByte) != 0) ++p;
  return p;
}

// The end of a bare value at `p`: its first blank, '/' or other byte that ends a word.
inline const uint8_t* skipWord(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stop = _mm_or_si128(inRange(b, '\t', 5), equal(b, ' '));
    stop = _mm_or_si128(stop, _mm_or_si128(equal(b, ';'), equal(b, '/')));
    stop = _mm_or_si128(stop, _mm_or_si128(equal(b, '{'), equal(b, '}')));
    stop = _mm_or_si128(stop, _mm_or_si128(equal(b, '('), equal(b, ')')));
    stop = _mm_or_si128(stop, _mm_or_si128(equal(b, '"'), equal(b, '\'')));
    stop = _mm_or_si128(stop, equal(b, '='));
    const int at = firstClear(_mm_xor_si128(stop, _mm_set1_epi8(-1)));
    if (at < 16) return p + at;
    p += 16;
  }
#endif
  while (p < end && (kClasses[*p] & wordStopByte) == 0 && *p != '/') ++p;
  return p;
}

// The first '"', '\\' or line feed of a string's bytes at `p`.
inline const uint8_t* skipStringBytes(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i stop = _mm_or_si128(_mm_or_si128(equal(b, '"'), equal(b, '\\')), equal(b, '\n'));
    const int at = firstClear(_mm_xor_si128(stop, _mm_set1_epi8(-1)));
    if (at < 16) return p + at;
    p += 16;
  }
#endif
  while (p < end && (kClasses[*p] & stringStopByte) == 0) ++p;
  return p;
}

// The bits of `mask` from bit `from` (0 … 63) on.
inline uint64_t bitsFrom(uint64_t mask, unsigned from) { return mask & (~uint64_t{0} << from); }
// The lowest set bit of `mask`, which is never 0: the masks below keep bit 63 set, past every statement.
inline unsigned firstBit(uint64_t mask) { return static_cast<unsigned>(__builtin_ctzll(mask)); }

}  // namespace

const uint8_t* TextmapParser::readFields(const uint8_t* const from, const uint8_t* const end) {
  const uint8_t* p = from;
  TextIndex& index = *index_;
  // The stretch indexed, and its end.
  const uint8_t* stretch = p;
  const uint8_t* stretchEnd = p;
  // The line feeds are counted from the index, once, up to where the walk stops.
  const uint8_t* counted = p;
  const auto countLineFeeds = [&] {
    lineFeeds_ += index.lineFeeds(static_cast<size_t>(counted - stretch), static_cast<size_t>(p - stretch));
    counted = p;
  };
  for (;;) {
    if (p == end) break;
    if (stretchEnd - p < 63 && stretchEnd != end) {
      // A stretch from here: a statement cut by the last one is read again whole.
      countLineFeeds();
      stretch = p;
      stretchEnd = p + std::min<ptrdiff_t>(TextIndex::kBytes, end - p);
      index.build(stretch, static_cast<size_t>(stretchEnd - stretch));
    }
    // 63 bytes, so that every bit position past a statement is still a bit of the masks.
    const auto size = static_cast<unsigned>(std::min<ptrdiff_t>(63, stretchEnd - p));
    const TextIndex::Window masks = index.at(static_cast<size_t>(p - stretch));
    constexpr uint64_t past = uint64_t{1} << 63;
    const uint64_t inside = (uint64_t{1} << size) - 1;
    const uint64_t tokens = (masks.tokens & inside) | past;
    const uint64_t semicolons = (masks.semicolons & inside) | past;
    const uint64_t nameEnds = ~masks.names | past;
    const uint64_t lineFeeds = masks.lineFeeds | past;
    // Read up to `at`; `left` when the statement there is the caller's.
    unsigned at = 0;
    bool left = false;
    for (;;) {
      const unsigned start = firstBit(bitsFrom(tokens, at));
      if (start >= size) {
        at = size;
        left = false;
        break;
      }
      at = start;
      // A statement that goes past the 63 bytes is read again from 63 of its own, unless it began them.
      left = start == 0;
      if (expect_ == Expect::statement) {
        // `name {`, or `name // comment` and `{` on a later line.
        const unsigned nameEnd = firstBit(bitsFrom(nameEnds, start));
        if (nameEnd == start) {
          left = true;
          break;
        }
        if (nameEnd >= size) break;
        unsigned brace = firstBit(bitsFrom(tokens, nameEnd));
        if (brace + 1 >= size) break;
        if (p[brace] == '/' && p[brace + 1] == '/') {
          const unsigned lineEnd = firstBit(bitsFrom(lineFeeds, brace + 2));
          if (lineEnd >= size) break;
          brace = firstBit(bitsFrom(tokens, lineEnd + 1));
          if (brace >= size) break;
        }
        if (p[brace] != '{') {
          left = true;
          break;
        }
        statementName_ = lookUp(p + start, nameEnd - start, end);
        expect_ = Expect::field;
        openBlock();
        at = brace + 1;
        continue;
      }
      if (p[start] == '}') {
        closeBlock();
        expect_ = Expect::statement;
        at = start + 1;
        continue;
      }
      // `name = value;`: the first ';' ends it, unless a string holds that ';', which the checks below find.
      const unsigned semicolon = firstBit(bitsFrom(semicolons, start));
      if (semicolon >= size) break;
      const unsigned nameEnd = firstBit(bitsFrom(nameEnds, start));
      const unsigned value = nameEnd + 3;
      if (nameEnd == start || value >= semicolon) {
        left = true;
        break;
      }
      // " = " and the value's first byte, read at once.
      uint32_t equals = 0;
      std::memcpy(&equals, p + nameEnd, 4);
      if (std::endian::native != std::endian::little) equals = __builtin_bswap32(equals);
      if ((equals & 0xFFFFFFu) != 0x203D20u) {
        left = true;
        break;
      }
      const bool string = equals >> 24 == '"';
      if (string) {
        // One string, closed right before the ';', no escape or line feed in it.
        const unsigned closing = semicolon - 1;
        if (closing == value || p[closing] != '"' ||
            (masks.quotes & ((uint64_t{1} << closing) - (uint64_t{2} << value))) != 0) {
          left = true;
          break;
        }
      } else {
        // Bytes other than those of names, numbers and signs, and blanks and
        // comments within a value (`- 32`), are the token machine's; a sign
        // alone right before the ';' is a value that is no number, read here
        // as there.
        const uint64_t valueBits = (uint64_t{1} << semicolon) - (uint64_t{1} << value);
        if ((masks.words & valueBits) != valueBits) {
          left = true;
          break;
        }
      }
      // Most names are of fields the block does not keep, told by their first byte alone.
      const Name name = (keptFirstBytes_ >> (p[start] & 31u) & 1u) != 0 ? lookUp(p + start, nameEnd - start, end)
                                                                         : unknownName;
      field_ = (keptFields_ >> name & 1u) != 0 ? name : unknownName;
      if (field_ != unknownName && !string) {
        const std::string_view text(reinterpret_cast<const char*>(p + value), semicolon - value);
        if (field_ >= skill1Field && field_ <= dmField) {
          setPresence(text);
        } else {
          assignValue(text, false);
        }
      }
      at = semicolon + 1;
      left = false;
    }
    p += at;
    if (left) break;
  }
  countLineFeeds();
  return p;
}

const uint8_t* TextmapParser::readStatements(const uint8_t* p, const uint8_t* const end) {
  // Where the last whole statement ended, and the line feeds before it.
  const uint8_t* done = p;
  uint64_t lineFeeds = lineFeeds_;
  auto skipSpaces = [&] {
    while (p < end && isSpace(*p)) lineFeeds += *p++ == '\n';
  };
  for (;;) {
    if (namespaceSent_) {
      lineFeeds_ = lineFeeds;
      p = readFields(p, end);
      lineFeeds = lineFeeds_;
    }
    skipSpaces();
    done = p;
    lineFeeds_ = lineFeeds;
    if (p == end) return p;
    if (expect_ == Expect::field && *p == '}') {
      closeBlock();
      expect_ = Expect::statement;
      ++p;
      continue;
    }
    const uint8_t* const nameStart = p;
    p = skipName(p, end);
    const size_t nameLength = static_cast<size_t>(p - nameStart);
    if (nameLength == 0) return done;

    if (expect_ == Expect::statement) {
      // `name {`, a line comment or more between; the first block sends the namespace, left to the token machine.
      if (!namespaceSent_) return done;
      for (;;) {
        skipSpaces();
        if (end - p < 2 || p[0] != '/' || p[1] != '/') break;
        const void* lineEnd = std::memchr(p, '\n', static_cast<size_t>(end - p));
        if (lineEnd == nullptr) return done;
        p = static_cast<const uint8_t*>(lineEnd);
      }
      if (p == end || *p != '{') return done;
      ++p;
      statementName_ = lookUp(nameStart, nameLength, end);
      expect_ = Expect::field;
      openBlock();
      continue;
    }

    // `name = value;` inside a block, the value a word or a string with no escape.
    skipSpaces();
    if (p == end || *p != '=') return done;
    ++p;
    skipSpaces();
    if (p == end) return done;
    const uint8_t* const valueStart = p;
    bool string = *p == '"';
    if (string) {
      ++p;
      for (;;) {
        p = skipStringBytes(p, end);
        if (p == end || *p == '\\') return done;
        if (*p != '\n') break;
        ++lineFeeds;
        ++p;
      }
      ++p;
    } else {
      p = skipWord(p, end);
      if (p == end || p == valueStart || *p == '/') return done;
      // A sign alone may have its number after a blank or a comment.
      if (p - valueStart == 1 && (*valueStart == '+' || *valueStart == '-')) return done;
    }
    const uint8_t* const valueEnd = p;
    skipSpaces();
    if (p == end || *p != ';') return done;
    ++p;
    const Name name = lookUp(nameStart, nameLength, end);
    field_ = isKept(block_, name, geometry_) ? name : unknownName;
    if (field_ != unknownName && !string) {
      const auto length = static_cast<size_t>(valueEnd - valueStart);
      // A long word is the token machine's, which shortens runs of zeros.
      if (length > kWordCap) return done;
      assignValue(std::string_view(reinterpret_cast<const char*>(valueStart), length), false);
    }
  }
}

bool TextmapParser::startToken(uint8_t c, Lex& lex) {
  if (c == '/') {
    lex = Lex::slash;
    return true;
  }
  switch (expect_) {
    case Expect::statement:
    case Expect::field:
      // Editors write keys such as `1` and `8388608`: any run of name bytes is a key.
      if ((kClasses[c] & nameByte) != 0) {
        name_[0] = static_cast<char>(lowered(c));
        nameLength_ = 1;
        lex = Lex::name;
        return true;
      }
      if (expect_ == Expect::field && c == '}') {
        closeBlock();
        expect_ = Expect::statement;
        return true;
      }
      return false;
    case Expect::equalsOrBrace:
      if (c == '=') {
        // Only the namespace, and only before the first block, is kept of the global assignments.
        field_ = statementName_ == namespaceName && !namespaceSent_ ? namespaceName : unknownName;
        pendingNamespace_ = false;
        expect_ = Expect::globalValue;
        return true;
      }
      if (c == '{') {
        expect_ = Expect::field;
        openBlock();
        return true;
      }
      return false;
    case Expect::equals:
      if (c != '=') return false;
      expect_ = Expect::value;
      return true;
    case Expect::globalValue:
    case Expect::value:
      if (signPending_) {
        // The value after a sign, which is a token of its own: `x = - 32;`.
        signPending_ = false;
        if (c == ';') {
          // A sign alone is a value that is no number, as `-;` always was.
          endWord();
          return startToken(c, lex);
        }
        if (c == '"' || (kClasses[c] & wordStopByte) != 0) return false;
        appendToWord(c);
        lex = Lex::word;
        return true;
      }
      if (c == '"') {
        string_.clear();
        keepString_ = field_ == namespaceName;
        lex = Lex::string;
        return true;
      }
      if ((kClasses[c] & wordStopByte) != 0) return false;
      wordLength_ = 0;
      wordCut_ = false;
      appendToWord(c);
      if (c == '+' || c == '-') {
        signPending_ = true;
        return true;
      }
      lex = Lex::word;
      return true;
    case Expect::globalEnd:
    case Expect::fieldEnd:
      if (c != ';') return false;
      if (expect_ == Expect::fieldEnd) {
        expect_ = Expect::field;
        return true;
      }
      expect_ = Expect::statement;
      if (field_ == namespaceName) sendNamespace(pendingNamespace_ ? std::string_view(string_) : std::string_view());
      return true;
  }
  return false;
}

void TextmapParser::appendToWord(uint8_t c) {
  if (wordLength_ == kWordCap && !wordCut_) compactLeadingZeros();
  if (wordLength_ < kWordCap) {
    word_[wordLength_++] = static_cast<char>(c);
  } else {
    wordCut_ = true;
  }
}

void TextmapParser::compactLeadingZeros() {
  // After a sign and a 0x, leading zeros say only "octal": two are as good as a long run.
  size_t from = word_[0] == '+' || word_[0] == '-' ? 1 : 0;
  if (from + 1 < wordLength_ && word_[from] == '0' && (word_[from + 1] == 'x' || word_[from + 1] == 'X')) {
    from += 2;
  }
  size_t zeros = 0;
  while (from + zeros < wordLength_ && word_[from + zeros] == '0') ++zeros;
  if (zeros <= 2) return;
  std::memmove(word_ + from + 2, word_ + from + zeros, wordLength_ - from - zeros);
  wordLength_ -= zeros - 2;
}

void TextmapParser::endName() {
  const auto* text = reinterpret_cast<const uint8_t*>(name_);
  Name name = nameLength_ <= kNameCap ? lookUp(text, nameLength_, text + nameLength_) : unknownName;
  if (expect_ == Expect::statement) {
    statementName_ = name;
    expect_ = Expect::equalsOrBrace;
  } else {
    field_ = isKept(block_, name, geometry_) ? name : unknownName;
    expect_ = Expect::equals;
  }
}

void TextmapParser::endWord() {
  expect_ = expect_ == Expect::globalValue ? Expect::globalEnd : Expect::fieldEnd;
  if (field_ == namespaceName) {
    pendingNamespace_ = false;  // a namespace must be a string
    return;
  }
  if (field_ == unknownName) return;
  assignValue(std::string_view(word_, wordLength_), wordCut_);
}

void TextmapParser::setPresence(std::string_view text) {
  // Anything but true is false.
  const auto bit = static_cast<uint16_t>(1u << (field_ - skill1Field));
  thing_.presence = static_cast<uint16_t>(isTrue(text) ? thing_.presence | bit : thing_.presence & ~bit);
}

void TextmapParser::assignValue(std::string_view text, bool cut) {
  if (field_ >= skill1Field && field_ <= dmField) {
    setPresence(text);
    return;
  }
  if (field_ == twosidedField) {
    linedef_.twosided = isTrue(text);
    return;
  }
  WordValue value = classify(text, cut);
  const bool number = value.kind == WordValue::integer || value.kind == WordValue::real;
  switch (field_) {
    case typeField:
      if (number) thing_.type = value.whole;
      break;
    case xField:
    case yField:
      if (number) (block_ == thingBlock ? (field_ == xField ? thing_.x : thing_.y)
                                        : (field_ == xField ? vertex_.x : vertex_.y)) = value.number;
      break;
    case specialField:
      if (number) (block_ == linedefBlock ? linedef_.special : sector_.special) = value.whole;
      break;
    case arg3Field:
      if (number) linedef_.arg3 = value.whole;
      break;
    case v1Field:
      if (number) linedef_.v1 = value.whole;
      break;
    case v2Field:
      if (number) linedef_.v2 = value.whole;
      break;
    case sidefrontField:
      if (number) linedef_.sidefront = value.whole;
      break;
    case sidebackField:
      if (number) linedef_.sideback = value.whole;
      break;
    case sectorName:
      if (number) sidedef_.sector = value.whole;
      break;
    default:
      break;
  }
}

void TextmapParser::endString() {
  expect_ = expect_ == Expect::globalValue ? Expect::globalEnd : Expect::fieldEnd;
  // Of the strings only the namespace matters; a string in a number or true/false field leaves it as it was.
  if (field_ == namespaceName) pendingNamespace_ = true;
  keepString_ = false;
}

void TextmapParser::openBlock() {
  if (!namespaceSent_ && !sendNamespace({})) return;
  block_ = isBlockKind(statementName_) ? statementName_ : uint8_t{unknownName};
  keptFields_ = kKeptFields[geometry_ ? 1 : 0][block_];
  keptFirstBytes_ = kKeptFirstBytes[geometry_ ? 1 : 0][block_];
  switch (block_) {
    case thingBlock:
      thing_ = {};
      break;
    case linedefBlock:
      linedef_ = {};
      break;
    case sidedefBlock:
      sidedef_ = {};
      break;
    case vertexBlock:
      vertex_ = {};
      break;
    case sectorName:
      sector_ = {};
      break;
    default:
      break;
  }
}

void TextmapParser::closeBlock() {
  switch (block_) {
    case thingBlock:
      sink_.onThing(thing_);
      break;
    case linedefBlock:
      sink_.onLinedef(linedef_);
      break;
    case sidedefBlock:
      if (geometry_) sink_.onSidedef(sidedef_);
      break;
    case vertexBlock:
      if (geometry_) sink_.onVertex(vertex_);
      break;
    case sectorName:
      sink_.onSector(sector_);
      break;
    default:
      break;
  }
  block_ = unknownName;
  keptFields_ = 0;
  keptFirstBytes_ = 0;
}

}  // namespace udmf
