#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "census/census_handlers.h"
#include "census/examination_options.h"
#include "parallel/ordered_work.h"
#include "platform/byte_source.h"
#include "wad/directory_entry.h"
#include "wad/wad_reader.h"

namespace lookahead {

// The censuses of a WAD's THINGS, LINEDEFS, SECTORS and TEXTMAP lumps, taken
// on worker threads ahead of the walk, a bounded number of lumps ahead. The
// walk takes each as it comes to its lump and writes every section itself,
// so what it writes, and where a failed write leaves it, is what one thread
// would write. A lump the walk passes by (one of a map in another format) is
// dropped; one it asks for that was not counted ahead it counts itself.
class LumpsAhead {
 public:
  // At most `workers` threads; the options are read at each WAD's first lump.
  LumpsAhead(size_t workers, const census::ExaminationOptions& options);
  LumpsAhead(const LumpsAhead&) = delete;
  LumpsAhead& operator=(const LumpsAhead&) = delete;
  ~LumpsAhead();

  // For the census's handlers: the census of `entry`, the lump the walk of
  // `reader`'s file has come to, or null when the walk counts it itself. A
  // read that failed on a worker throws here, where the walk would have.
  std::shared_ptr<const census::LumpCount> take(wad::WadReader& reader, const wad::DirectoryEntry& entry);
  census::CountsAhead counts();

  // The WAD's walk is over: the counts not taken are dropped and its file let go.
  void finishWad();

 private:
  // Lumps that follow each other are counted together, so that small ones
  // cost little more than their reading; each keeps its own failure.
  struct Counted {
    census::LumpCount count;
    std::exception_ptr failure;
  };
  using Batch = std::vector<Counted>;
  // Readers lent to whoever counts a batch and kept until the workers are
  // gone: a read buffer freed as a thread ends would cost every thread still
  // running an interruption (the unmapping's TLB flush).
  class ReaderPool {
   public:
    std::unique_ptr<wad::WadReader> take();
    void give(std::unique_ptr<wad::WadReader> reader) noexcept;

   private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<wad::WadReader>> free_;
  };
  // A batch is counted by the first to claim it: a worker, or the walk
  // itself when it comes to a batch no worker has started (on a busy
  // machine the workers may wait for a processor).
  struct Claim {
    ReaderPool* readers = nullptr;
    std::vector<wad::DirectoryEntry> entries;
    std::shared_ptr<platform::ByteSource> source;
    census::ExaminationOptions options;
    std::atomic<bool> claimed = false;
    std::promise<Batch> promise;
    std::shared_future<Batch> counts = promise.get_future().share();

    // Counts the batch unless another has claimed it; true when this call did.
    bool count();
  };
  struct Pending {
    wad::DirectoryEntry entry;
    std::shared_ptr<Claim> batch;
    size_t index = 0;  // within the batch
  };

  // A new file: its directory is read from the start; a WAD with little to
  // read is counted by its walk alone, one with more gets more workers.
  void startWad(const std::shared_ptr<platform::ByteSource>& source);
  // The next entry of the directory whose lump a handler reads, if any is left.
  bool nextReadEntry(wad::DirectoryEntry& entry);
  // Queues lumps until the bound of lumps ahead is reached or the directory ends.
  void fill();

  size_t workers_;
  const census::ExaminationOptions& options_;
  // Outlives the workers, so its readers' buffers are freed after they end.
  ReaderPool readers_;
  // Started at the first WAD worth them.
  std::unique_ptr<parallel::OrderedWork> work_;

  // The WAD whose lumps are counted, held until its walk is over.
  std::shared_ptr<platform::ByteSource> source_;
  bool counting_ = false;
  census::ExaminationOptions wadOptions_;
  wad::WadReader directory_;
  wad::WadHeader header_;
  uint64_t next_ = 0;  // the first entry not yet looked at
  // The directory entries read, from `windowFirst_` on.
  std::vector<uint8_t> window_;
  uint64_t windowFirst_ = 0;
  size_t windowCount_ = 0;
  std::deque<Pending> pending_;
  uint64_t pendingBytes_ = 0;
};

}  // namespace lookahead
