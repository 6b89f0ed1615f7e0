/*
 * Builds a whole PNG in memory from a block of pixels. encodePng writes the signature and hands
 * each part to putChunk, which adds length and checksum; the image itself comes from
 * compressedRows, which converts, filters and deflates one row at a time, so no second
 * uncompressed image is held. A zlib failure throws instead of leaving a partial file.
 */
#include "pictures/png_encoding.h"

#include "libraries/zlib_functions.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace pictures {

namespace {

// Deflate's fastest level: the pictures' runs of paper compress well at any level.
constexpr int kCompressionLevel = 1;
// Each row filtered against the row above: lines and symbols repeat downwards.
constexpr uint8_t kFilterUp = 2;

// Highest byte first, as PNG wants on any machine: 258 gives 00 00 01 02.
void putBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

// The length counts the data alone, but the checksum covers type and data, which is why the two
// are joined first. `type` needs four characters and no ending null.
void putChunk(std::string& out, const char type[4], const std::string& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  std::string typed(type, 4);
  typed += data;
  out += typed;
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
  putBigEndian(out, static_cast<uint32_t>(crc));
}

// The filtered rows, deflated as one zlib stream.
std::string compressedRows(const uint8_t* pixels, int width, int height, int stride) {
  z_stream stream{};
  if (deflateInit(&stream, kCompressionLevel) != Z_OK) throw std::runtime_error("PNG compression failed");
  const size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
  std::vector<uint8_t> row(rowBytes), above(rowBytes, 0), filtered(rowBytes);
  std::string out;
  std::vector<uint8_t> buffer(64 * 1024);
  // Runs deflate until it leaves room in the buffer: a buffer filled to the end may mean more
  // output is waiting, and the next row must not replace input still unread.
  auto pump = [&](int flush) {
    int status;
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      status = deflate(&stream, flush);
      if (status == Z_STREAM_ERROR) {
        deflateEnd(&stream);
        throw std::runtime_error("PNG compression failed");
      }
      out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    return status;
  };
  for (int y = 0; y < height; ++y) {
    // `stride` is in bytes and may exceed four times the width, so rows are found by it.
    const auto* source = reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = source[x];
      uint8_t* rgb = row.data() + 1 + 3 * static_cast<size_t>(x);
      rgb[0] = static_cast<uint8_t>(pixel >> 16);
      rgb[1] = static_cast<uint8_t>(pixel >> 8);
      rgb[2] = static_cast<uint8_t>(pixel);
    }
    filtered[0] = kFilterUp;
    // Differences wrap at 256: 3 below 5 is stored as 254, and a reader adding 5 gets 3 back. The
    // first row is taken against zeros.
    for (size_t i = 1; i < rowBytes; ++i) filtered[i] = static_cast<uint8_t>(row[i] - above[i]);
    // The next row needs this one unfiltered, so `row` is kept and not `filtered`.
    std::swap(row, above);
    stream.next_in = filtered.data();
    stream.avail_in = static_cast<uInt>(rowBytes);
    pump(Z_NO_FLUSH);
  }
  stream.next_in = nullptr;
  stream.avail_in = 0;
  while (pump(Z_FINISH) != Z_STREAM_END) {
  }
  deflateEnd(&stream);
  return out;
}

}  // namespace

std::string encodePng(const uint8_t* pixels, int width, int height, int stride) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  putBigEndian(header, static_cast<uint32_t>(width));
  putBigEndian(header, static_cast<uint32_t>(height));
  header += '\x08';  // bits per sample
  header += '\x02';  // RGB
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", compressedRows(pixels, width, height, stride));
  putChunk(png, "IEND", {});
  return png;
}

}  // namespace pictures
