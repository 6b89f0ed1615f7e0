/*
 * Streams lumps to disk behind a placeholder header, then appends the directory and goes back to
 * fill in the header. `position_` tracks where the next lump starts, and the entries collected by
 * add() become the directory in finish(), after which add() throws.
 */
#include "tools/wad_builder_stream.h"

#include <limits>
#include <stdexcept>

#include "tools/wad_builder.h"

namespace wadbuilder {

namespace {

// Offsets of the format are signed 32-bit on the reading side.
constexpr uint64_t positionLimit = std::numeric_limits<int32_t>::max();

}  // namespace

WadStreamWriter::WadStreamWriter(const std::string& path)
    : path_(path), file_(path, std::ios::binary | std::ios::trunc) {
  if (!file_) throw std::runtime_error("cannot create " + path);
  // The counts are not known yet; finish() fills them in.
  file_.write("PWAD\0\0\0\0\0\0\0\0", 12);
}

void WadStreamWriter::add(std::string_view name, std::string_view bytes) {
  if (finished_) throw std::logic_error("lump added to a finished WAD");
  if (name.size() > 8) throw std::invalid_argument("lump name longer than 8 bytes: " + std::string(name));
  // Checked before anything is recorded, so a refused lump changes nothing and the 32-bit casts
  // below lose nothing.
  if (position_ + bytes.size() > positionLimit) throw std::length_error("WAD larger than 2 GiB: " + path_);
  entries_.push_back({static_cast<uint32_t>(position_), static_cast<uint32_t>(bytes.size()), std::string(name)});
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  position_ += bytes.size();
  if (!file_) throw std::runtime_error("cannot write " + path_);
}

void WadStreamWriter::finish() {
  if (finished_) return;
  if (position_ + 16 * entries_.size() > positionLimit) throw std::length_error("WAD larger than 2 GiB: " + path_);
  std::string directory;
  directory.reserve(16 * entries_.size());
  for (const Entry& entry : entries_) {
    putU32(directory, entry.offset);
    putU32(directory, entry.size);
    std::string name = entry.name;
    // Pads short names with zeros; add() has refused longer ones, so nothing is cut.
    name.resize(8, '\0');
    directory += name;
  }
  file_.write(directory.data(), static_cast<std::streamsize>(directory.size()));

  std::string counts;
  putU32(counts, static_cast<uint32_t>(entries_.size()));
  putU32(counts, static_cast<uint32_t>(position_));
  // Skips the magic; the two numbers fill bytes 4 to 11. `position_` still points at the
  // directory's start.
  file_.seekp(4);
  file_.write(counts.data(), static_cast<std::streamsize>(counts.size()));
  // Closing flushes, so a late write error shows in the check below.
  file_.close();
  if (!file_) throw std::runtime_error("cannot write " + path_);
  finished_ = true;
}

}  // namespace wadbuilder
