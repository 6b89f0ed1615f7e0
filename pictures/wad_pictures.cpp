#include "pictures/wad_pictures.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "census/skill_groups.h"
#include "pictures/map_picture.h"
#include "wadtools/name_checks.h"
#include "wadtools/errors.h"
#include "wadtools/wad_reader.h"

namespace pictures {

namespace {

void writeWholeFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw wadtools::fileError("create", path, errno);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) throw wadtools::fileError("write", path, error);
}

}  // namespace

std::vector<DrawnPicture> describeMapPictures(const CollectedMap& map, const census::ExaminationOptions& options) {
  std::vector<DrawnPicture> described;
  const census::SkillGroups groups = census::SkillGroups::chosenBy(options.skillChoice);
  for (int group = 1; group <= 3; ++group) {
    if (!groups.has(group)) continue;
    DrawnPicture picture;
    IndexEntry& entry = picture.entry;
    entry.wadName = map.wadName;
    entry.mapName = map.name.empty() ? "NOMAP" : map.name;
    entry.group = group;
    for (census::CatalogueRow row : census::kCatalogueRows) {
      for (const census::CatalogueSlot& slot : census::ThingCatalogue::slots(row)) {
        entry.rows[static_cast<size_t>(row)] += map.things.count(group, slot);
      }
    }
    entry.health = map.things.health(group);
    entry.armor = map.things.armor(group, options.myClass);
    entry.hasLines = map.geometry.hasLines;
    entry.hasSectors = map.geometry.hasSectors;
    entry.lines = map.lines;
    entry.notes = map.geometry.notes;
    described.push_back(std::move(picture));
  }
  return described;
}

void drawPicture(DrawnPicture& picture, const CollectedMap& map, PictureFormat format,
                 const census::ExaminationOptions& options) {
  const PictureSubject subject{picture.entry.wadName, picture.entry.mapName, options, picture.entry.group};
  picture.bytes = renderPicture(format, kPictureWidth, kPictureHeight,
                                [&](Canvas& canvas) { drawMapPicture(canvas, map.geometry, subject); });
}

std::vector<DrawnPicture> drawMapPictures(const CollectedMap& map, PictureFormat format,
                                          const census::ExaminationOptions& options) {
  std::vector<DrawnPicture> drawn = describeMapPictures(map, options);
  for (DrawnPicture& picture : drawn) drawPicture(picture, map, format, options);
  return drawn;
}

PictureBook::PictureBook(std::string directory, PictureFormat format, census::ExaminationOptions options)
    : directory_(std::move(directory)),
      format_(format),
      options_(options),
      collector_(options_, [this](CollectedMap& map) { addMap(map); }) {
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error) throw wadtools::fileError("make", directory_, error.value());
}

WadPictures PictureBook::addWad(const std::string& path, const std::string& displayName) {
  WadPictures result;
  wadtools::WadReader reader;
  wadtools::WadContext context;
  context.displayName = displayName;
  context.length = reader.open(path);
  if (context.length == 0) {
    result.outcome = WadPictures::Outcome::missing;
    result.problem = "MISSPELLED OR MISSING FILE";
    return result;
  }
  context.header = reader.readHeader();
  if (std::optional<std::string> damage = reader.damage(context.header)) {
    result.outcome = WadPictures::Outcome::damaged;
    result.problem = *damage;
    return result;
  }

  reader.walk(context, handlers());
  reader.close();
  result.pictures = finishWad();
  return result;
}

size_t PictureBook::finishWad() {
  collector_.finishWad();
  const size_t pictures = entries_.size() - wadStart_;
  wadStart_ = entries_.size();
  return pictures;
}

void PictureBook::addMap(const CollectedMap& map) {
  for (DrawnPicture& picture : drawMapPictures(map, format_, options_)) writePicture(std::move(picture));
}

void PictureBook::writePicture(DrawnPicture picture) {
  IndexEntry& entry = picture.entry;
  entry.fileName = names_.nameFor(entry.wadName, entry.mapName, entry.group, format_);
  writeWholeFile(directory_ + "/" + entry.fileName, picture.bytes);
  entries_.push_back(std::move(entry));
}

void PictureBook::writeIndex() const {
  // Written beside and renamed, so a reader never meets half an index.
  const std::string path = directory_ + "/index.html";
  const std::string part = path + ".part";
  writeWholeFile(part, indexHtml(options_, entries_));
  if (std::rename(part.c_str(), path.c_str()) != 0) throw wadtools::fileError("write", path, errno);
}

}  // namespace pictures
