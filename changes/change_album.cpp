/*
 * Turns the differences between two revisions into a folder of pictures and an index page. Text
 * lines about the same section are gathered into one map, its facts are looked up in the
 * revisions, and a picture for each chosen skill group is drawn and handed to the picture book,
 * which holds the folder. The index comes after the pictures, because it links them by the file
 * names the book gave them.
 */
#include "changes/change_album.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "census/skill_groups.h"
#include "changes/change_index.h"
#include "changes/change_picture.h"
#include "compare/change_output.h"
#include "pictures/cairo_canvas.h"

namespace changes {

namespace {

// The kind is not compared, so a section removed and one added under the same name are equal here;
// write() has to tell them apart itself.
bool sameSection(const compare::Change& a, const compare::Change& b) {
  return a.wad == b.wad && a.marker == b.marker && a.section == b.section;
}

// A section of a revision by its WAD (unless by marker alone), marker and place.
const compare::SectionFacts* findSection(const compare::Revision& revision, const compare::Change& change,
                                         bool byWad) {
  // The result points into the revision's own list and lasts no longer than that list stays
  // unchanged.
  for (const compare::SectionFacts& facts : revision.sections) {
    if ((!byWad || facts.wad == change.wad) && facts.marker == change.marker && facts.section == change.section) {
      return &facts;
    }
  }
  return nullptr;
}

// A WAD given alone by its file's name, as the census's pictures name it;
// one inside an archive or folder by its path there.
std::string shownName(const std::string& wad, bool alone) {
  return alone ? std::filesystem::path(wad).filename().string() : wad;
}

}  // namespace

// The book is initialised first, so format and options are not moved into it: the members after it
// still read them.
ChangeAlbum::ChangeAlbum(std::string directory, pictures::PictureFormat format, census::ExaminationOptions options,
                         std::string oldName, std::string newName, Warning warn, BusyFolder busy)
    : book_(std::move(directory), format, options, std::move(warn), std::move(busy)),
      format_(format),
      options_(options),
      oldName_(std::move(oldName)),
      newName_(std::move(newName)) {}

void ChangeAlbum::writeEmptyIndex() const {
  book_.writePage("index.html", changeIndexHtml(options_, oldName_, newName_, {}, compare::changeTotals({})));
}

size_t ChangeAlbum::write(const compare::Revision& before, const compare::Revision& after,
                          const std::vector<compare::Change>& changes) {
  // Two single WADs are matched whatever their names, so the WAD's name then drops out of the
  // titles and of the search in OLD.
  const bool byWad = !(before.singleWad && after.singleWad);
  const std::vector<compare::ChangeLine> lines = compare::changeLines(changes, byWad);
  const census::SkillGroups groups = census::SkillGroups::chosenBy(options_.skillChoice);
  std::vector<ChangedMap> maps;
  size_t written = 0;
  // The inner loop advances l, by at least one line each time, so this loop needs no step of its
  // own.
  for (size_t l = 0; l < lines.size();) {
    const compare::Change& first = changes[lines[l].change];
    ChangedMap map;
    map.title = (byWad ? first.wad + " " : std::string()) + compare::sectionLabel(first.marker, first.section);
    // A removed section and an added one under the same name are two maps.
    const bool alone = first.kind == compare::ChangeKind::added || first.kind == compare::ChangeKind::removed;
    // If MAP03 has a change line, a layout line and then an added line, the first two form one map
    // and the third starts another.
    do {
      map.lines.push_back(lines[l].text);
      ++l;
    } while (!alone && l < lines.size() && sameSection(first, changes[lines[l].change]) &&
             changes[lines[l].change].kind != compare::ChangeKind::added &&
             changes[lines[l].change].kind != compare::ChangeKind::removed);
    // Null for a removed section, which skips the drawing below but keeps its lines in the index.
    const compare::SectionFacts* now =
        first.kind == compare::ChangeKind::removed ? nullptr : findSection(after, first, true);
    const compare::SectionFacts* old =
        first.kind == compare::ChangeKind::change || first.kind == compare::ChangeKind::layout
            ? findSection(before, first, byWad)
            : nullptr;
    for (int group = 1; now && group <= 3; ++group) {
      if (!groups.has(group)) continue;
      pictures::DrawnPicture picture;
      picture.entry.wadName = shownName(now->wad, after.singleWad);
      picture.entry.mapName = compare::sectionLabel(now->marker, now->section);
      picture.entry.group = group;
      // Only the drawn subject carries this suffix; the entry keeps the plain label. With OLD
      // given as maps/old.wad it reads " - changed since old.wad".
      const std::string since = (old ? " - changed since " : " - added since ") + shownName(oldName_, true);
      const pictures::PictureSubject subject{picture.entry.wadName, picture.entry.mapName + since, options_, group};
      try {
        picture.bytes = pictures::renderPicture(format_, pictures::kPictureWidth, pictures::kPictureHeight,
                                                [&](pictures::Canvas& canvas) {
                                                  drawChangePicture(canvas, old, *now, subject);
                                                });
      } catch (const std::exception& error) {
        // A failed drawing still goes to the book, without bytes but with a reason that is never
        // empty, and the loop goes on to the next group.
        picture.bytes.clear();
        picture.failure = error.what();
        if (picture.failure.empty()) picture.failure = "cannot draw";
      }
      // A longer entry list is the sign that the picture was written; only then is it linked and
      // counted.
      const size_t entries = book_.entries().size();
      book_.writePicture(std::move(picture));
      if (book_.entries().size() > entries) {
        map.pictures.push_back({book_.entries().back().fileName, group});
        ++written;
      }
    }
    maps.push_back(std::move(map));
  }
  book_.writePage("index.html", changeIndexHtml(options_, oldName_, newName_, maps, compare::changeTotals(changes)));
  return written;
}

}  // namespace changes
