/*
 * Turns WADs into a folder of map pictures with an index. The collector calls addMap for each map
 * it completes; addMap describes one picture per chosen skill group, draws it and writes it, and
 * only written pictures enter entries_. Each walk must end with finishWad, which brings out the
 * last map. addBalance and addHubs add to entries already there, so they belong after the walks
 * and before writeIndex.
 */
#include "pictures/wad_pictures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "census/skill_groups.h"
#include "pictures/map_picture.h"
#include "text/name_checks.h"
#include "platform/errors.h"
#include "wad/wad_reader.h"
#include "writing/whole_file.h"

namespace pictures {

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
        // Deathmatch starts are kept out of their row's total: 4 other starts and 6 of these give
        // 4 in the row and 6 in deathmatchStarts.
        uint32_t& total = census::isDeathmatchStart(slot) ? entry.deathmatchStarts : entry.rows[static_cast<size_t>(row)];
        total += map.things.count(group, slot);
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
  try {
    picture.bytes = renderPicture(format, kPictureWidth, kPictureHeight,
                                  [&](Canvas& canvas) { drawMapPicture(canvas, map.geometry, subject); });
  } catch (const std::exception& error) {
    // writePicture takes an empty `failure` as success, so an exception without a message must
    // still get words. Bytes of a broken-off drawing are dropped.
    picture.bytes.clear();
    picture.failure = error.what();
    if (picture.failure.empty()) picture.failure = "cannot draw";
  }
}

// The collector's callback holds `this`, so the book must stay where it was built. collector_
// reads the member options_, which must therefore stay declared before it.
PictureBook::PictureBook(std::string directory, PictureFormat format, census::ExaminationOptions options,
                         Warning warn, BusyFolder busy)
    : directory_(std::move(directory)),
      warn_(std::move(warn)),
      format_(format),
      options_(options),
      collector_(options_, [this](CollectedMap& map) { addMap(map); }) {
  // A run that cannot draw stops before it makes a folder.
  requireDrawing(format_);
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error) throw platform::fileError("make", directory_, error.value());
  folder_ = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) throw platform::fileError("make", directory_, errno);
  struct stat info {};
  ::fstat(folder_, &info);
  folderId_ = writing::fileIdOf(info);
  // Two runs in one folder would each list only their own pictures.
  if (::flock(folder_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    // Without a `busy` callback the folder is refused. A constructor that throws runs no
    // destructor, so the descriptor is closed by hand.
    if (!busy || !busy(directory_)) {
      ::close(folder_);
      throw platform::fileError("write", directory_, "IN USE BY ANOTHER RUN");
    }
    // Waits without limit; a signal that interrupts the wait only starts it again.
    while (::flock(folder_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  // -1 means no limit or no answer, and 255 is used then. names_ is replaced whole, so this must
  // come before any name is given out.
  long longest = ::fpathconf(folder_, _PC_NAME_MAX);
  names_ = PictureNames(longest > 0 ? static_cast<size_t>(longest) : 255);
}

// Closing the descriptor also releases the lock.
PictureBook::~PictureBook() {
  if (folder_ >= 0) ::close(folder_);
}

// Both early returns come before the walk, so a missing or damaged WAD adds no entries and the
// book can take the next one.
WadPictures PictureBook::addWad(const std::string& path, const std::string& displayName) {
  WadPictures result;
  wad::WadReader reader;
  wad::WadContext context;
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

// The last map may still add entries, so the collector finishes before the count. With 4 entries
// at the WAD's start and 7 now, it returns 3; pictures lost with a warning are not counted.
size_t PictureBook::finishWad() {
  collector_.finishWad();
  const size_t pictures = entries_.size() - wadStart_;
  wadStart_ = entries_.size();
  return pictures;
}

void PictureBook::addMap(const CollectedMap& map) {
  for (DrawnPicture& picture : describeMapPictures(map, options_)) {
    drawPicture(picture, map, format_, options_);
    writePicture(std::move(picture));
  }
}

// Without warn_ any loss throws. With it, a failed drawing or an unusable name costs this picture
// only.
void PictureBook::writePicture(DrawnPicture picture) {
  IndexEntry& entry = picture.entry;
  entry.fileName = names_.nameFor(entry.wadName, entry.mapName, entry.group, format_);
  const std::string path = directory_ + "/" + entry.fileName;
  if (!picture.failure.empty()) {
    // One picture lost, not the batch.
    if (!warn_) throw std::runtime_error(picture.failure);
    warn_(platform::fileError("write", path, picture.failure.c_str()).what());
    return;
  }
  if (int error = writing::replaceWholeFile(folder_, entry.fileName, picture.bytes); error != 0) {
    // A name that cannot be made loses this picture only; a full disk or a
    // file-size limit ends the batch.
    const bool thisName = error == EISDIR || error == ENOTEMPTY || error == EEXIST || error == ENAMETOOLONG ||
                          error == ENOTDIR || error == EINVAL;
    if (!thisName || !warn_) throw platform::fileError("write", path, error);
    warn_(platform::fileError("write", path, error).what());
    return;
  }
  // Reached only after the file was written, so the index never lists a lost picture.
  entries_.push_back(std::move(entry));
}

// Each matching section replaces the entry's balance: a repeated call doubles nothing, and of two
// sections with one marker the later stands.
void PictureBook::addBalance(const std::string& wadName, std::span<const balance::SectionBalance> sections) {
  for (IndexEntry& entry : entries_) {
    if (entry.wadName != wadName) continue;
    for (const balance::SectionBalance& section : sections) {
      // An unnamed map was entered as "NOMAP", while its section's marker is empty.
      if (section.marker != entry.mapName && !(section.marker.empty() && entry.mapName == "NOMAP")) continue;
      entry.balance.clear();
      for (const balance::LevelFigures& figures : section.levels) {
        if (balance::groupOfLevel(figures.level) == entry.group) entry.balance.push_back(figures);
      }
    }
  }
}

void PictureBook::addHubs(std::span<const balance::BalanceTotal> hubs) {
  for (IndexEntry& entry : entries_) {
    for (const balance::BalanceTotal& hub : hubs) {
      for (const balance::MapReference& map : hub.maps) {
        if (map.wad != entry.wadName || map.marker != entry.mapName) continue;
        // A copy, trimmed below, so the caller's hub keeps all its levels for the other groups. A
        // map listed in two hubs keeps the later one.
        entry.hub = hub;
        // Beside a map's pictures, the hub's levels of the picture's group.
        std::erase_if(entry.hub->levels, [&](const balance::LevelFigures& f) {
          return balance::groupOfLevel(f.level) != entry.group;
        });
      }
    }
  }
}

void PictureBook::writeIndex() const { writePage("index.html", indexHtml(options_, entries_)); }

void PictureBook::writePage(const std::string& fileName, const std::string& bytes) const {
  // Written beside and renamed, so a reader never meets half a page.
  if (int error = writing::replaceWholeFile(folder_, fileName, bytes); error != 0) {
    throw platform::fileError("write", directory_ + "/" + fileName, error);
  }
}

}  // namespace pictures
