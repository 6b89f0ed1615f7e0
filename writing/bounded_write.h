#pragma once

#include <cstddef>
#include <string_view>

namespace writing {

// How long a device may take no bytes before a write gives up.
inline constexpr int kDeviceWaitMilliseconds = 10'000;

// The result of writing every byte: 0, an errno, or ETIMEDOUT when a
// non-blocking descriptor took nothing for `waitMilliseconds`.
struct WriteResult {
  size_t written = 0;
  int error = 0;
};

// Writes all of `bytes` to `fd`. On a non-blocking descriptor, waits for
// room at most `waitMilliseconds` at a time (-1: for ever).
WriteResult writeAll(int fd, std::string_view bytes, int waitMilliseconds);

}  // namespace writing
