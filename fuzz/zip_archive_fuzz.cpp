// Random bytes read as a ZIP archive: every entry unpacked within a small
// bound (in memory and through a temporary file) and streamed, and every
// WAD among them walked as a file would be.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_source.h"
#include "wad/wad_reader.h"
#include "archive/zip_archive.h"

namespace {

void walkUnpacked(std::unique_ptr<platform::ByteSource> source) {
  wad::WadReader reader;
  reader.openSource(std::move(source));
  wad::WadContext context;
  context.header = reader.readHeader();
  if (reader.damage(context.header)) return;
  wad::LumpHandlers handlers;
  handlers.onThings = [](wad::WadReader& r, wad::WadContext& c) {
    r.forEachChunk(c.entry, 20, [](std::span<const uint8_t>) {});
  };
  reader.walk(context, handlers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  auto source = platform::makeMemorySource(bytes);
  (void)archive::looksLikeZip(*source);

  archive::UnpackLimits limits;
  limits.entryBound = 1 << 20;
  // Small, so that entries of a few KiB already go through a temporary file.
  limits.inMemoryBytes = 4096;
  archive::OpenedArchive opened = archive::ZipArchive::open(std::move(source), limits);
  if (!opened.archive) return 0;
  for (const archive::ZipEntry& entry : opened.archive->entries()) {
    archive::UnpackedEntry unpacked = opened.archive->unpack(entry);
    if (unpacked.source && archive::isWadEntry(entry.name)) walkUnpacked(std::move(unpacked.source));
    uint64_t streamed = 0;
    (void)opened.archive->stream(entry, [&streamed](std::span<const uint8_t> chunk) { streamed += chunk.size(); });
    if (streamed > limits.entryBound) __builtin_trap();
  }
  return 0;
}
