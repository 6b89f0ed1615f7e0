#pragma once

#include <optional>
#include <string>

namespace platform {

// Names arrive as typed on DOS ("C:\WADS\MAP.WAD") or composed from a listing.
// A name is used exactly as given when such a file exists; otherwise its
// drive is dropped, "\" becomes "/", and each part of the path that does not
// exist with that spelling is matched case-insensitively in its folder.
// A name holding a NUL byte names no file.

// The existing file a name stands for, or nothing.
std::optional<std::string> findExistingPath(const std::string& name);

// Where to create a file of that name when none exists: the mapped folder
// with the last part as typed. Nothing when the folder cannot be found.
std::optional<std::string> pathForNewFile(const std::string& name);

// The name mapped as far as its folders are found, the rest as given: where
// the system tells why a name that is not found cannot be reached.
std::string closestPath(const std::string& name);

// The folder part of a name (up to its last separator), mapped; "." when none.
std::string folderOf(const std::string& name);

// Folders are read once for case-insensitive matching and their names kept;
// a new pass forgets them, since files may have come and gone meanwhile.
void forgetFolders();

}  // namespace platform
