// Random bytes as a MAPINFO text whose every include names the same bytes:
// the reader must end (loops and nesting are bounded), name a line inside
// the text at damage, and give the same titles when read twice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mapinfo/mapinfo_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Only names of one letter are found, so some includes are missing.
  mapinfo::IncludeLookup include = [&](std::string_view name) -> std::optional<std::string> {
    if (name.size() != 1) return std::nullopt;
    return text;
  };
  mapinfo::MapTitles first, second;
  std::optional<mapinfo::MapInfoDamage> damage = mapinfo::readMapInfo(text, include, first);
  std::optional<mapinfo::MapInfoDamage> again = mapinfo::readMapInfo(text, include, second);
  if (first != second || damage.has_value() != again.has_value()) std::abort();
  if (damage) {
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (damage->line < 1 || static_cast<size_t>(damage->line) > lines || damage->reason.empty()) std::abort();
  }
  for (const auto& [name, title] : first) {
    if (name.empty()) std::abort();
  }
  return 0;
}
