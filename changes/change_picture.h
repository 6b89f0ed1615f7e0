#pragma once

#include <cstdint>

#include "compare/revision.h"
#include "pictures/canvas.h"
#include "pictures/map_picture.h"

// Pictures of what changed between two revisions of a map.
namespace changes {

// What a picture of a change marks in its skill group: things by how they
// changed, lines changed (or added) and removed.
struct MarkedCounts {
  uint32_t thingsAdded = 0;
  uint32_t thingsRemoved = 0;
  uint32_t thingsUnchanged = 0;
  uint32_t linesChanged = 0;
  uint32_t linesRemoved = 0;
};

// The marks of NEW's section against OLD's, for one group of `options`:
// things matched as the comparison matches them, by type, place and the
// flags of their presence. `before` is nullptr for a section that is new:
// then all its things are added and its lines are drawn as they are.
pictures::PictureOverlay changeOverlay(const compare::SectionFacts* before, const compare::SectionFacts& after,
                                       const census::ExaminationOptions& options, int group, MarkedCounts& counts);

// NEW's map drawn as any picture of it, with the change marked and counted
// in the legend.
MarkedCounts drawChangePicture(pictures::Canvas& canvas, const compare::SectionFacts* before,
                               const compare::SectionFacts& after, const pictures::PictureSubject& subject);

}  // namespace changes
