#include "pictures/picture_names.h"

#include <algorithm>
#include <cctype>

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

std::string PictureNames::nameFor(std::string_view wadName, std::string_view mapName, int group,
                                  PictureFormat format) {
  const std::string stem = fileNamePart(withoutWadExtension(wadName)) + "-" + fileNamePart(mapName) + "-SKILL" +
                           std::to_string(group);
  const std::string extension(extensionOf(format));
  std::string name = stem + extension;
  for (int suffix = 2; !given_.insert(upperCased(name)).second; ++suffix) {
    name = stem + "-" + std::to_string(suffix) + extension;
  }
  return name;
}

}  // namespace pictures
