#include "pictures/picture_names.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace pictures {

namespace {

std::string upperCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::string_view withoutWadExtension(std::string_view name) {
  if (name.size() > 4 && upperCased(std::string(name.substr(name.size() - 4))) == ".WAD") {
    name.remove_suffix(4);
  }
  return name;
}

}  // namespace

std::string fileNamePart(std::string_view text) {
  std::string part(text);
  for (char& c : part) {
    if (c == '/' || c == '\\' || c == ':' || c <= ' ' || c > '~') c = '_';
  }
  return part.empty() ? "_" : part;
}

namespace {

// The first bytes of `stem` and "~" and 8 hex digits of its FNV-1a hash, in `room` bytes.
std::string cutWithHash(const std::string& stem, size_t room) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : stem) hash = (hash ^ c) * 16777619u;
  char hex[10];
  std::snprintf(hex, sizeof hex, "~%08x", hash);
  return stem.substr(0, room - 9) + hex;
}

}  // namespace

std::string PictureNames::nameFor(std::string_view wadName, std::string_view mapName, int group,
                                  PictureFormat format) {
  std::string stem = fileNamePart(withoutWadExtension(wadName)) + "-" + fileNamePart(mapName) + "-SKILL" +
                           std::to_string(group);
  return unique(std::move(stem), extensionOf(format));
}

std::string PictureNames::pageNameFor(std::string_view wadName) {
  // The site's own index is not a WAD's page.
  given_.insert("INDEX.HTML");
  return unique(fileNamePart(withoutWadExtension(wadName)), ".html");
}

std::string PictureNames::unique(std::string stem, std::string_view extension) {
  // Room for the extension and a "-N" suffix of up to 7 digits.
  const size_t room = longest_ > extension.size() + 8 + 10 ? longest_ - extension.size() - 8 : 10;
  if (stem.size() > room) stem = cutWithHash(stem, room);
  std::string name = stem + std::string(extension);
  for (int suffix = 2; !given_.insert(upperCased(name)).second; ++suffix) {
    name = stem + "-" + std::to_string(suffix) + std::string(extension);
  }
  return name;
}

}  // namespace pictures
