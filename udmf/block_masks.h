#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace udmf {

// The bytes of a block of TEXTMAP text that matter to its statements, a bit
// each: bit i stands for byte i, and bytes past the block's end set no bit.
// Found for a whole block at once, so the statements in it are walked from
// one mask to the next instead of one byte after another.
struct BlockMasks {
  uint64_t space = 0;       // ' ', '\t', '\n', '\v', '\f', '\r'
  uint64_t name = 0;        // letters, digits and '_'
  uint64_t semicolon = 0;
  uint64_t word = 0;        // name bytes, '+', '-' and '.': those of the usual bare values
  uint64_t quote = 0;       // '"', '\\' and '\n': the bytes a plain string holds none of
  uint64_t lineFeed = 0;
};

constexpr size_t kBlockBytes = 64;

namespace block_masks_detail {

enum : uint8_t { space = 1, name = 2, semicolon = 4, word = 8, quote = 16, lineFeed = 32 };

constexpr std::array<uint8_t, 256> buildKinds() {
  std::array<uint8_t, 256> kinds{};
  for (int c : {' ', '\t', '\n', '\r', '\v', '\f'}) kinds[static_cast<size_t>(c)] = space;
  for (int c = 'a'; c <= 'z'; ++c) kinds[static_cast<size_t>(c)] = name | word;
  for (int c = 'A'; c <= 'Z'; ++c) kinds[static_cast<size_t>(c)] = name | word;
  for (int c = '0'; c <= '9'; ++c) kinds[static_cast<size_t>(c)] = name | word;
  kinds['_'] = name | word;
  for (int c : {'+', '-', '.'}) kinds[static_cast<size_t>(c)] = word;
  for (int c : {'"', '\\', '\n'}) kinds[static_cast<size_t>(c)] |= quote;
  kinds['\n'] |= lineFeed;
  kinds[';'] = semicolon;
  return kinds;
}

constexpr std::array<uint8_t, 256> kKinds = buildKinds();

#if defined(__SSE2__)
// Bytes c with from <= c < from + count, as a mask of 16 lanes.
inline __m128i inRange(__m128i bytes, uint8_t from, uint8_t count) {
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - from)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(0x80 + count)));
}

inline __m128i equal(__m128i bytes, char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); }

// Four masks of 16 lanes as one of 64 bits.
inline uint64_t bitsOf(__m128i a, __m128i b, __m128i c, __m128i d) {
  const auto bits = [](__m128i lanes) { return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes))); };
  return bits(a) | bits(b) << 16 | bits(c) << 32 | bits(d) << 48;
}
#endif

}  // namespace block_masks_detail

// The masks of the `size` (at most 64) bytes at `p`, a byte at a time: for
// the last bytes of a piece, and on machines without SSE2.
inline BlockMasks blockMasksOf(const uint8_t* p, size_t size) {
  BlockMasks masks;
  for (size_t i = 0; i < size; ++i) {
    const unsigned kind = block_masks_detail::kKinds[p[i]];
    const uint64_t bit = uint64_t{1} << i;
    if ((kind & block_masks_detail::space) != 0) masks.space |= bit;
    if ((kind & block_masks_detail::name) != 0) masks.name |= bit;
    if ((kind & block_masks_detail::semicolon) != 0) masks.semicolon |= bit;
    if ((kind & block_masks_detail::word) != 0) masks.word |= bit;
    if ((kind & block_masks_detail::quote) != 0) masks.quote |= bit;
    if ((kind & block_masks_detail::lineFeed) != 0) masks.lineFeed |= bit;
  }
  return masks;
}

// The masks of the 64 bytes at `p`.
inline BlockMasks fullBlockMasks(const uint8_t* p) {
#if defined(__SSE2__)
  using namespace block_masks_detail;
  __m128i space[4], name[4], semicolon[4], word[4], quote[4], lineFeed[4];
  for (int part = 0; part < 4; ++part) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    space[part] = _mm_or_si128(inRange(b, '\t', 5), equal(b, ' '));
    const __m128i letter = inRange(_mm_or_si128(b, _mm_set1_epi8(0x20)), 'a', 26);
    name[part] = _mm_or_si128(_mm_or_si128(letter, inRange(b, '0', 10)), equal(b, '_'));
    semicolon[part] = equal(b, ';');
    word[part] = _mm_or_si128(_mm_or_si128(name[part], inRange(b, '-', 2)), equal(b, '+'));
    lineFeed[part] = equal(b, '\n');
    quote[part] = _mm_or_si128(_mm_or_si128(equal(b, '"'), equal(b, '\\')), lineFeed[part]);
  }
  BlockMasks masks;
  masks.space = bitsOf(space[0], space[1], space[2], space[3]);
  masks.name = bitsOf(name[0], name[1], name[2], name[3]);
  masks.semicolon = bitsOf(semicolon[0], semicolon[1], semicolon[2], semicolon[3]);
  masks.word = bitsOf(word[0], word[1], word[2], word[3]);
  masks.quote = bitsOf(quote[0], quote[1], quote[2], quote[3]);
  masks.lineFeed = bitsOf(lineFeed[0], lineFeed[1], lineFeed[2], lineFeed[3]);
  return masks;
#else
  return blockMasksOf(p, kBlockBytes);
#endif
}

}  // namespace udmf
