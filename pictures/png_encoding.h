#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pictures {

// A PNG file of 8-bit RGB from pixels as cairo holds them in its RGB24 form
// (one native 32-bit word per pixel, 0x00RRGGBB). Compressed for speed
// rather than size: a map picture is mostly paper, so it stays small.
std::string encodePng(const uint8_t* pixels, int width, int height, int stride);

}  // namespace pictures
