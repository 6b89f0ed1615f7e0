/*
 * Formats a DOS-style wide directory listing as one string with CR LF line ends. dirWideListing
 * writes the heading, then the names in cells while summing file sizes, then two total lines whose
 * numbers are grouped and right-aligned by the helpers.
 */
#include "tools/wad_builder_listing.h"

namespace wadbuilder {

namespace {

constexpr std::string_view lineEnd = "\r\n";
// DIR /W shows five names to a line, each in a cell of 16 columns.
constexpr std::size_t namesPerLine = 5;
constexpr std::size_t cellWidth = 16;

// Text wider than the column is returned whole, so a large number widens its line and loses no
// digits.
std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string groupedNumber(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before 2 and
    // one before 5. The test on i stops 123456 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string dirWideListing(std::string_view volumeLabel, std::string_view directory,
                           const std::vector<ListedFile>& files, uint64_t bytesFree) {
  std::string out;
  out += lineEnd;
  out += " Volume in drive C is ";
  out += volumeLabel;
  out += lineEnd;
  out += " Volume Serial Number is 1F3A-0C52";
  out += lineEnd;
  out += " Directory of ";
  out += directory;
  out += lineEnd;
  out += lineEnd;

  uint64_t totalBytes = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const ListedFile& file = files[i];
    const std::string shown = file.directory ? "[" + file.name + "]" : file.name;
    // Seven files break after the fifth and the seventh; the second condition ends an unfilled
    // last line.
    const bool lastOnLine = (i + 1) % namesPerLine == 0 || i + 1 == files.size();
    out += shown;
    if (lastOnLine) {
      out += lineEnd;
    } else {
      // A name of 16 or more characters still gets one space, as the subtraction would wrap.
      out += std::string(shown.size() < cellWidth ? cellWidth - shown.size() : 1, ' ');
    }
    if (!file.directory) totalBytes += file.size;
  }

  // Directories count as files here but add nothing to the byte total.
  out += rightAligned(std::to_string(files.size()), 9) + " file(s)" +
         rightAligned(groupedNumber(totalBytes), 15) + " bytes";
  out += lineEnd;
  // The width 32 is 9 + 8 + 15, the columns of the line above, so both numbers end in the same
  // column.
  out += rightAligned(groupedNumber(bytesFree), 32) + " bytes free";
  out += lineEnd;
  return out;
}

}  // namespace wadbuilder
