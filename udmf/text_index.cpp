/*
 * Sorts the bytes of a text stretch into bit masks, one set per 64 bytes, for the statement walk
 * to read. build() fills whole blocks by the widest route available, then the partial block, then
 * a zero set that ends the index. All routes must give identical masks, since readers cannot tell
 * which one ran. Each build overwrites the last, so earlier windows no longer describe the index.
 */
#include "udmf/text_index.h"

#include "udmf/block_masks.h"

#include <bit>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// The functions under this macro carry their own target attributes, so they compile without
// special flags but may run only after a check of the processor.
#define UDMF_WIDE_MASKS 1
#endif

namespace udmf {

namespace {

#if defined(UDMF_WIDE_MASKS)
// Bytes c with from <= c < from + count.
[[gnu::target("avx512bw")]] inline __mmask64 inRange(__m512i bytes, uint8_t from, uint8_t count) {
  // Bytes below `from` wrap to large unsigned values and fail the compare: from '\t' with count 5,
  // byte 9 becomes 0 and passes, byte 8 becomes 255.
  return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(from))),
                                _mm512_set1_epi8(static_cast<char>(count)));
}

[[gnu::target("avx512bw")]] inline __mmask64 equal(__m512i bytes, char c) {
  return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(c));
}

// The masks of `blocks` whole blocks at `p`, one load and a compare a mask each.
template <typename Masks>
[[gnu::target("avx512bw")]] void indexWide(const uint8_t* p, size_t blocks, Masks* masks) {
  // `Masks` is a template parameter because TextIndex keeps that struct private, so it cannot be
  // named here.
  for (size_t i = 0; i < blocks; ++i) {
    const __m512i b = _mm512_loadu_si512(p + 64 * i);
    const __mmask64 space = inRange(b, '\t', 5) | equal(b, ' ');
    // Setting bit 0x20 folds 'A' to 'a'; neighbours such as '@' and '[' become 0x60 and 0x7B,
    // still outside the letters.
    const __mmask64 letter = inRange(_mm512_or_si512(b, _mm512_set1_epi8(0x20)), 'a', 26);
    const __mmask64 name = letter | inRange(b, '0', 10) | equal(b, '_');
    const __mmask64 lineFeed = equal(b, '\n');
    // Blanks are inverted into tokens. A whole block has no bits past its end, so nothing needs
    // clearing.
    masks[i] = Masks{~space, name, equal(b, ';'), name | inRange(b, '-', 2) | equal(b, '+'),
                     equal(b, '"') | equal(b, '\\') | lineFeed, lineFeed};
  }
}

// Bytes c with from <= c < from + count, 32 lanes.
[[gnu::target("avx2")]] inline __m256i inRange(__m256i bytes, uint8_t from, uint8_t count) {
  // AVX2 compares bytes as signed only, so the range is moved to the lowest signed values: for
  // digits '0' becomes -128, '9' becomes -119 and the limit is -118, while '/' becomes 127 and
  // fails.
  const __m256i shifted = _mm256_add_epi8(bytes, _mm256_set1_epi8(static_cast<char>(0x80 - from)));
  return _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(0x80 + count)), shifted);
}

[[gnu::target("avx2")]] inline __m256i equal(__m256i bytes, char c) {
  return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}

[[gnu::target("avx2")]] inline uint64_t bits(__m256i lanes) {
  // The cast to 32 bits comes first: with lane 31 set the int is negative, and widening it
  // directly would set the upper 32 bits too.
  return uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(lanes))};
}

// The masks of `blocks` whole blocks at `p`, 32 bytes at once.
template <typename Masks>
[[gnu::target("avx2")]] void indexHalfWide(const uint8_t* p, size_t blocks, Masks* masks) {
  for (size_t i = 0; i < blocks; ++i) {
    uint64_t space = 0, name = 0, semicolon = 0, word = 0, quote = 0, lineFeed = 0;
    for (unsigned half = 0; half < 2; ++half) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64 * i + 32 * half));
      const __m256i letter = inRange(_mm256_or_si256(b, _mm256_set1_epi8(0x20)), 'a', 26);
      const __m256i names = _mm256_or_si256(_mm256_or_si256(letter, inRange(b, '0', 10)), equal(b, '_'));
      // The second half lands in bits 32 to 63.
      const unsigned shift = 32 * half;
      space |= bits(_mm256_or_si256(inRange(b, '\t', 5), equal(b, ' '))) << shift;
      name |= bits(names) << shift;
      semicolon |= bits(equal(b, ';')) << shift;
      word |= bits(_mm256_or_si256(_mm256_or_si256(names, inRange(b, '-', 2)), equal(b, '+'))) << shift;
      const __m256i lineFeeds = equal(b, '\n');
      quote |= bits(_mm256_or_si256(_mm256_or_si256(equal(b, '"'), equal(b, '\\')), lineFeeds)) << shift;
      lineFeed |= bits(lineFeeds) << shift;
    }
    masks[i] = Masks{~space, name, semicolon, word, quote, lineFeed};
  }
}

// The line feeds of blocks `first` to `last`, the first from the bit of
// `from` on, the last up to that of `to`; one instruction a block where the
// processor counts bits.
template <typename Masks>
[[gnu::target("popcnt")]] uint64_t countWide(const Masks* masks, size_t first, size_t last, uint64_t from, uint64_t to) {
  // Within a single block both limits apply at once; the sum below would count that block twice.
  if (first == last) return static_cast<uint64_t>(__builtin_popcountll(masks[first].lineFeed & from & to));
  auto count = static_cast<uint64_t>(__builtin_popcountll(masks[first].lineFeed & from) +
                                     __builtin_popcountll(masks[last].lineFeed & to));
  for (size_t block = first + 1; block < last; ++block) {
    count += static_cast<uint64_t>(__builtin_popcountll(masks[block].lineFeed));
  }
  return count;
}

#endif

}  // namespace

bool TextIndex::supports(Width width) {
#if defined(UDMF_WIDE_MASKS)
  // Asked of the processor once and kept for later calls.
  static const bool avx512 = __builtin_cpu_supports("avx512bw") != 0;
  static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  return width == Width::sse2 || (width == Width::avx2 && avx2) || (width == Width::avx512 && avx512);
#else
  return width == Width::sse2;
#endif
}

// The array starts uninitialised, so build() must run before any read. It has 257 sets: 256 for a
// full stretch and one for the closing zeros.
TextIndex::TextIndex() : masks_(new Masks[kBlocks]) {}

uint64_t TextIndex::lineFeeds(size_t from, size_t to) const {
  // Also keeps `to - 1` from wrapping when `to` is 0.
  if (from >= to) return 0;
  const size_t first = from / 64;
  const size_t last = (to - 1) / 64;
  // For bytes 70 to 130 this drops the low 6 bits of block 1, and the next mask keeps bits 0 and 1
  // of block 2. Working from `to - 1` keeps the shift within 0 to 63 when `to` is a multiple of
  // 64.
  const uint64_t fromBits = ~uint64_t{0} << (from % 64);
  const uint64_t toBits = ~uint64_t{0} >> (63 - (to - 1) % 64);
#if defined(UDMF_WIDE_MASKS)
  static const bool popcnt = __builtin_cpu_supports("popcnt") != 0;
  if (popcnt) return countWide(masks_.get(), first, last, fromBits, toBits);
#endif
  uint64_t count = 0;
  for (size_t block = first; block <= last; ++block) {
    uint64_t bits = masks_[block].lineFeed;
    if (block == first) bits &= fromBits;
    if (block == last) bits &= toBits;
    count += static_cast<uint64_t>(std::popcount(bits));
  }
  return count;
}

void TextIndex::build(const uint8_t* p, size_t length) {
  static const Width widest = supports(Width::avx512) ? Width::avx512
                              : supports(Width::avx2) ? Width::avx2
                                                      : Width::sse2;
  build(p, length, widest);
}

void TextIndex::build(const uint8_t* p, size_t length, [[maybe_unused]] Width width) {
  const size_t whole = length / 64;
  Masks* const masks = masks_.get();
  size_t block = 0;
#if defined(UDMF_WIDE_MASKS)
  if (width == Width::avx512) {
    indexWide(p, whole, masks);
    block = whole;
  } else if (width == Width::avx2) {
    indexHalfWide(p, whole, masks);
    block = whole;
  }
#endif
  // Does nothing after a wide route, which has already moved `block` to `whole`.
  for (; block < whole; ++block) {
    const BlockMasks found = fullBlockMasks(p + 64 * block);
    masks[block] = Masks{~found.space, found.name, found.semicolon, found.word, found.quote, found.lineFeed};
  }
  const size_t rest = length % 64;
  if (rest != 0) {
    // Reads just the remaining bytes, never past the stretch.
    const BlockMasks found = blockMasksOf(p + 64 * block, rest);
    // Inverting the blanks sets the bits past the end, so they are cleared: with 3 bytes left the
    // mask is 7. The other masks have no bits there.
    masks[block++] = Masks{~found.space & ((uint64_t{1} << rest) - 1), found.name, found.semicolon, found.word,
                           found.quote, found.lineFeed};
  }
  // at() reads the following set as well, so the last block needs one after it; this also clears
  // what a longer earlier stretch left there. For 100 bytes it is set 2.
  masks[block] = Masks{};
}

}  // namespace udmf
