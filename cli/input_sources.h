#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace cli {

// The name that stands for standard input, as a FILE or as a listing.
inline constexpr std::string_view kStandardInputName = "-";

// A file found below a FOLDER argument, or a folder on the way that could not
// be read (`problem` set, `path` the folder's).
struct FoundFile {
  std::string path;
  std::string problem;
};

// The name is that of an existing folder (a link to one counts).
bool isFolder(const std::string& name);

// Every regular file below `folder` whose name ends in .WAD, .PK3 or .ZIP in
// any case, however deep, in byte order of their paths, each path composed
// from `folder` as given. Links to files are taken, links to folders are
// not followed, so no loop of links can hold the search.
std::vector<FoundFile> filesBelow(const std::string& folder);

// Standard input read to its end into a temporary file with no name: a pipe
// cannot be read by position. More than `limit` bytes are refused.
struct SpooledInput {
  std::shared_ptr<platform::ByteSource> source;  // null when refused
  std::string problem;
};
SpooledInput spoolStandardInput(uint64_t limit);

// A shared source handed on where one source is owned: the archive and the
// listing readers take theirs.
std::unique_ptr<platform::ByteSource> sharedView(std::shared_ptr<platform::ByteSource> source);

}  // namespace cli
