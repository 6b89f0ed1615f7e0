// Feeds random bytes to the TEXTMAP parser in random pieces and one byte at
// a time, with and without geometry, and checks that the pieces do not change
// what it sees: whole statements are read straight from the buffer, cut ones
// byte by byte, and both must agree.
//   clang++ -std=c++20 -fsanitize=fuzzer,address -I. fuzz/textmap_fuzz.cpp census/textmap_parser.cpp

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "udmf/textmap_parser.h"

namespace {

// Sums up everything the parser hands out, so two parses can be compared.
struct DigestSink : udmf::TextmapSink {
  uint64_t digest = 0;
  bool geometry = false;

  void mix(uint64_t value) { digest = (digest ^ value) * 0x100000001B3ULL; }
  // The value's bits: a negative or huge double has no uint64_t value.
  void mix(double value) { mix(value == value ? std::bit_cast<uint64_t>(value) : uint64_t{12345}); }

  bool onNamespace(std::string_view name) override {
    for (char c : name) mix(static_cast<uint64_t>(static_cast<uint8_t>(c)));
    mix(uint64_t{1});
    return name != "stop";
  }
  void onThing(const udmf::TextmapThing& t) override {
    mix(static_cast<uint64_t>(t.type));
    mix(uint64_t{t.presence});
    mix(t.x);
    mix(t.y);
  }
  void onLinedef(const udmf::TextmapLinedef& l) override {
    for (int64_t v : {l.special, l.arg3, l.v1, l.v2, l.sidefront, l.sideback}) mix(static_cast<uint64_t>(v));
    mix(uint64_t{l.twosided});
  }
  void onSidedef(const udmf::TextmapSidedef& s) override { mix(static_cast<uint64_t>(s.sector)); }
  void onVertex(const udmf::TextmapVertex& v) override {
    mix(v.x);
    mix(v.y);
  }
  void onSector(const udmf::TextmapSector& s) override { mix(static_cast<uint64_t>(s.special)); }
  bool wantsGeometry() const override { return geometry; }
};

struct Outcome {
  uint64_t digest;
  uint64_t errorLine;
  bool stopped;

  bool operator==(const Outcome&) const = default;
};

Outcome parse(std::span<const uint8_t> text, bool geometry, const uint8_t* cuts, size_t cutCount) {
  DigestSink sink;
  sink.geometry = geometry;
  udmf::TextmapParser parser(sink);
  size_t at = 0;
  for (size_t i = 0; i < cutCount && at < text.size(); ++i) {
    size_t piece = std::min<size_t>(cuts[i], text.size() - at);
    parser.feed(text.subspan(at, piece));
    at += piece;
  }
  parser.feed(text.subspan(at));
  parser.finish();
  return Outcome{sink.digest, parser.errorLine().value_or(0), parser.stopped()};
}

}  // namespace

// The first byte says how many of the next bytes are piece sizes; the rest is the TEXTMAP.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t cutCount = std::min<size_t>(data[0] % 16, size - 1);
  const uint8_t* cuts = data + 1;
  std::span<const uint8_t> text(data + 1 + cutCount, size - 1 - cutCount);
  for (bool geometry : {false, true}) {
    Outcome whole = parse(text, geometry, nullptr, 0);
    Outcome pieces = parse(text, geometry, cuts, cutCount);
    if (!(whole == pieces)) std::abort();
    if (text.size() <= 4096) {
      const std::basic_string<uint8_t> ones(text.size(), uint8_t{1});
      if (!(whole == parse(text, geometry, ones.data(), ones.size()))) std::abort();
    }
  }
  return 0;
}
