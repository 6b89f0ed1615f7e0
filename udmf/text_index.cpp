#include "udmf/text_index.h"

#include "udmf/block_masks.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define UDMF_WIDE_MASKS 1
#endif

namespace udmf {

namespace {

#if defined(UDMF_WIDE_MASKS)
// Bytes c with from <= c < from + count.
[[gnu::target("avx512bw")]] inline __mmask64 inRange(__m512i bytes, uint8_t from, uint8_t count) {
  return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(from))),
                                _mm512_set1_epi8(static_cast<char>(count)));
}

[[gnu::target("avx512bw")]] inline __mmask64 equal(__m512i bytes, char c) {
  return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(c));
}

// The masks of `blocks` whole blocks at `p`, one load and a compare a mask each.
template <typename Masks>
[[gnu::target("avx512bw")]] void indexWide(const uint8_t* p, size_t blocks, Masks* masks) {
  for (size_t i = 0; i < blocks; ++i) {
    const __m512i b = _mm512_loadu_si512(p + 64 * i);
    const __mmask64 space = inRange(b, '\t', 5) | equal(b, ' ');
    const __mmask64 letter = inRange(_mm512_or_si512(b, _mm512_set1_epi8(0x20)), 'a', 26);
    const __mmask64 name = letter | inRange(b, '0', 10) | equal(b, '_');
    masks[i] = Masks{~space, name, equal(b, ';'), name | inRange(b, '-', 2) | equal(b, '+')};
  }
}

bool hasWideMasks() {
  static const bool wide = __builtin_cpu_supports("avx512bw") != 0;
  return wide;
}
#endif

}  // namespace

TextIndex::TextIndex() : masks_(new Masks[kBlocks]) {}

void TextIndex::build(const uint8_t* p, size_t length) {
  const size_t whole = length / 64;
  Masks* const masks = masks_.get();
  size_t block = 0;
#if defined(UDMF_WIDE_MASKS)
  if (hasWideMasks()) {
    indexWide(p, whole, masks);
    block = whole;
  }
#endif
  for (; block < whole; ++block) {
    const BlockMasks found = fullBlockMasks(p + 64 * block);
    masks[block] = Masks{~found.space, found.name, found.semicolon, found.word};
  }
  const size_t rest = length % 64;
  if (rest != 0) {
    const BlockMasks found = blockMasksOf(p + 64 * block, rest);
    masks[block++] = Masks{~found.space & ((uint64_t{1} << rest) - 1), found.name, found.semicolon, found.word};
  }
  masks[block] = Masks{};
}

}  // namespace udmf
