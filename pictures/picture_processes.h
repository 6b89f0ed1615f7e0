#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <sys/types.h>
#include <vector>

#include "census/examination_options.h"
#include "pictures/cairo_canvas.h"
#include "pictures/map_collector.h"
#include "pictures/wad_pictures.h"

namespace pictures {

// Processes that draw maps for threads: the drawing libraries keep state of
// their own for the whole process (fontconfig's and FreeType's caches),
// which threads drawing at once would share. Each process draws one map at
// a time, sent over a socket with everything its pictures show, and answers
// with their bytes: the same bytes as drawn in the program itself.
class DrawingProcesses {
 public:
  // Starts `count` processes. Called while the program has one thread only,
  // so each starts from a whole copy of it; the fonts are loaded first, for
  // all of them. Throws std::runtime_error when one cannot be started.
  DrawingProcesses(size_t count, PictureFormat format, const census::ExaminationOptions& options);
  DrawingProcesses(const DrawingProcesses&) = delete;
  DrawingProcesses& operator=(const DrawingProcesses&) = delete;
  // Ends them: each sees its pipe close and leaves.
  ~DrawingProcesses();

  // The pictures of one map, drawn by the next free process; any thread
  // may ask. A picture that cannot be drawn throws std::runtime_error with
  // the reason; so does a process that has died.
  std::vector<DrawnPicture> draw(const CollectedMap& map);

 private:
  struct Child {
    pid_t pid = -1;
    int fd = -1;  // the parent's end of its socket
  };

  census::ExaminationOptions options_;
  std::vector<Child> children_;
  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<size_t> idle_;
  size_t alive_ = 0;
};

}  // namespace pictures
