#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// Why a text-file answer may not be written to. The name alone is judged
// first, then what it names now: a WAD, a folder or an input is never written.
enum class TextFileRefusal {
  none,
  notAName,       // a byte 0-31 or 127, or a trailing "\" or "/"
  notAPlainFile,  // an existing folder, FIFO, socket or block device
  wadFile,        // an existing file with a WAD's header
};

TextFileRefusal textFileRefusal(const std::string& name);
// The name alone: notAName or none.
TextFileRefusal textFileNameRefusal(const std::string& name);
// Why a file whose first bytes are `head` (up to 12) and whose length is
// `fileLength` is never written to (a WAD, a ZIP archive), or nothing.
std::optional<std::string> contentRefusal(std::span<const uint8_t> head, uint64_t fileLength);

// The line the text-file question shows for a refusal.
std::string refusalMessage(TextFileRefusal refusal);
// The reason ending "cannot open NAME: REASON" when the file is opened.
std::string refusalReason(TextFileRefusal refusal);

// The first 12 bytes of a file of `fileLength` bytes are a WAD's header: the
// IWAD or PWAD mark, lump count and directory offset below 2^31, and the
// directory inside the file.
bool isWadHeader(std::span<const uint8_t, 12> header, uint64_t fileLength);

}  // namespace platform
