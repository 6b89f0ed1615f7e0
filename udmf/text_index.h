#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace udmf {

// The masks of a stretch of TEXTMAP text, found for the whole stretch before
// its statements are walked: bit i of word w stands for byte 64 w + i, bytes
// past the stretch set no bit, and a zero word follows the last, so the 64
// bits from any byte of the stretch on are read at once wherever the
// statement there lies.
class TextIndex {
 public:
  // The longest stretch indexed at once: its masks stay in the first-level cache.
  static constexpr size_t kBytes = 16384;

  TextIndex();

  // How the masks are found: 64 bytes at once with AVX-512, 32 with AVX2,
  // else as BlockMasks finds them.
  enum class Width : uint8_t { sse2, avx2, avx512 };
  // Whether this processor has the instructions of `width`.
  static bool supports(Width width);

  // Indexes the `length` (at most kBytes) bytes at `p`, with the widest
  // masks the processor has, or those of `width` (which it must have).
  void build(const uint8_t* p, size_t length);
  void build(const uint8_t* p, size_t length, Width width);

  // The masks of 64 bytes of the stretch, bit i for byte `at` + i.
  struct Window {
    uint64_t tokens;  // bytes that are no blank
    uint64_t names;
    uint64_t semicolons;
    uint64_t words;  // name bytes, '+', '-' and '.': those of the usual bare values
    uint64_t quotes;  // '"', '\\' and '\n'
    uint64_t lineFeeds;
  };
  // The 64 bytes from byte `at` (below the stretch's length) on.
  Window at(size_t at) const {
    const Masks* const masks = masks_.get() + at / 64;
    const auto shift = static_cast<unsigned>(at % 64);
    return Window{joined(masks[0].token, masks[1].token, shift), joined(masks[0].name, masks[1].name, shift),
                  joined(masks[0].semicolon, masks[1].semicolon, shift), joined(masks[0].word, masks[1].word, shift),
                  joined(masks[0].quote, masks[1].quote, shift), joined(masks[0].lineFeed, masks[1].lineFeed, shift)};
  }
  // The line feeds of bytes `from` to `to` (at most the stretch's length).
  uint64_t lineFeeds(size_t from, size_t to) const;
  // Only the tokens, where the walk looks for the next statement.
  uint64_t tokensAt(size_t at) const {
    const Masks* const masks = masks_.get() + at / 64;
    return joined(masks[0].token, masks[1].token, static_cast<unsigned>(at % 64));
  }

 private:
  static constexpr size_t kBlocks = kBytes / 64 + 1;

  struct Masks {
    uint64_t token, name, semicolon, word, quote, lineFeed;
  };

  // The 64 bits from bit `shift` (0 … 63) of `low` on, then those of `high`.
  static uint64_t joined(uint64_t low, uint64_t high, unsigned shift) {
    // `high` shifted in two steps, so a shift of 0 takes none of it.
    return low >> shift | high << 1 << (63 - shift);
  }

  std::unique_ptr<Masks[]> masks_;
};

}  // namespace udmf
