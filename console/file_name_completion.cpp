/*
 * Splits the text before the cursor into a folder and a partial name, lists that folder and
 * extends the partial name as far as the matching entries agree. completeFileName reads the folder
 * anew on each call and keeps no state between calls. The early returns leave `text` equal to what
 * was typed, so the caller sees no change.
 */
#include "console/file_name_completion.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "text/answer_parsing.h"
#include "platform/dos_path.h"

namespace console {

namespace {

namespace fs = std::filesystem;

struct FolderEntry {
  std::string name;
  bool folder = false;
};

// A folder that cannot be opened gives an empty list, and a failure midway keeps the entries read
// so far. The error codes keep filesystem errors from being thrown into the line editor.
std::vector<FolderEntry> entriesOf(const std::string& folder) {
  std::vector<FolderEntry> entries;
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? "." : folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    entries.push_back({it->path().filename().string(), it->is_directory(ignored)});
  }
  return entries;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Needs at least one match. The length can only shrink from one name to the next: MAP01.WAD and
// MAP02.WAD give 4, for "MAP0". Case counts, so Doom.wad and DOOM.WAD give 1.
size_t commonPrefixLength(const std::vector<const FolderEntry*>& matches) {
  size_t length = matches.front()->name.size();
  for (const FolderEntry* match : matches) {
    const std::string& first = matches.front()->name;
    size_t same = 0;
    while (same < length && same < match->name.size() && match->name[same] == first[same]) ++same;
    length = same;
  }
  return length;
}

}  // namespace

FileNameCompletion completeFileName(std::string_view beforeCursor) {
  // The answer starts after leading blanks and tabs, and after an opening quote.
  size_t start = beforeCursor.find_first_not_of(" \t");
  if (start == std::string_view::npos) start = beforeCursor.size();
  bool quoted = start < beforeCursor.size() && beforeCursor[start] == '"';
  size_t nameStart = quoted ? start + 1 : start;
  std::string_view typed = beforeCursor.substr(nameStart);

  // For wads/DO the folder is "wads/" and the part "DO". `from` then points behind the slash, so
  // the folder stays as the user typed it.
  size_t separator = typed.find_last_of("/\\");
  size_t partStart = separator == std::string_view::npos ? 0 : separator + 1;
  std::string folderTyped(typed.substr(0, partStart));
  std::string_view part = typed.substr(partStart);

  FileNameCompletion completion;
  completion.from = nameStart + partStart;
  completion.text = std::string(part);
  std::string folder = folderTyped;
  if (!folderTyped.empty()) {
    std::optional<std::string> found = platform::findExistingPath(folderTyped);
    if (!found) return completion;
    folder = *found;
  }
  std::vector<FolderEntry> entries = entriesOf(folder);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });

  // Hidden names only when asked for with their dot.
  auto offered = [&](const FolderEntry& entry) { return part.starts_with('.') || !entry.name.starts_with('.'); };
  // These point into `entries`, which must not be changed or sorted again from here on.
  std::vector<const FolderEntry*> matches;
  for (const FolderEntry& entry : entries) {
    if (offered(entry) && startsWith(entry.name, part)) matches.push_back(&entry);
  }
  // The programs find names in any case, so another case completes too.
  if (matches.empty()) {
    std::string upperPart = text::upperCase(part);
    for (const FolderEntry& entry : entries) {
      if (offered(entry) && startsWith(text::upperCase(entry.name), upperPart)) matches.push_back(&entry);
    }
  }
  if (matches.empty()) return completion;

  std::string completed = matches.front()->name.substr(0, commonPrefixLength(matches));
  if (matches.size() == 1 && matches.front()->folder) {
    // The user's own kind of separator is repeated: after wads\DO a folder gets a backslash.
    completed += separator == std::string_view::npos ? '/' : typed[separator];
  }
  // Several names in other cases may share no prefix: then they are shown.
  if (completed.size() < part.size()) completed = std::string(part);
  // Typing "doo" beside Doom.wad and DOOM.WAD shares only "D", so the typed part is kept and both
  // names are listed.
  if (completed == part && matches.size() > 1) {
    for (const FolderEntry* match : matches) completion.choices.push_back(match->name + (match->folder ? "/" : ""));
    return completion;
  }
  completion.text = completed;
  // Unquoted, a comma would end the answer.
  if (!quoted && completed.find(',') != std::string::npos) {
    // The quote belongs before the folder, so the replaced range grows back to the start of the
    // answer and the folder has to be written again: wads/a becomes "wads/a,b.wad with its opening
    // quote.
    completion.from = start;
    completion.text = "\"" + folderTyped + completed;
  }
  return completion;
}

}  // namespace console
