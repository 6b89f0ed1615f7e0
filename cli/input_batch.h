#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/progress_line.h"
#include "parallel/event_log.h"
#include "parallel/ordered_work.h"
#include "platform/byte_source.h"
#include "console/directory_listing.h"
#include "wad/wad_choice.h"
#include "console/wad_examination.h"
#include "archive/zip_archive.h"

namespace cli {

// What a program does with the inputs of a batch.
struct Examination {
  // One WAD: a FILE, a listed WAD or a WAD unpacked from an archive, with the
  // outcome of its walk.
  std::function<console::WadOutcome(const wad::WadChoice&)> wad;
  // A MAPINFO text of an archive, whole, under the archive's display name.
  // Left empty, the texts are passed over and not even unpacked.
  std::function<void(const std::string& displayName, std::shared_ptr<platform::ByteSource> text)> mapInfoText;
  // An archive opened, before any of its entries, and its end after the last.
  std::function<void(archive::ZipArchive& archive, const std::string& path)> archiveStart;
  std::function<void()> archiveEnd;
  // A FOLDER named as a FILE, before the first file below it, and its end
  // after the last; in the order of the inputs.
  std::function<void(const std::string& folder)> folderStart;
  std::function<void()> folderEnd;
  // The WAD and the MAPINFO text on worker `lane`, for a run on several
  // workers: whatever they write is added to `log`, which replays it in the
  // order of the inputs.
  std::function<console::WadOutcome(size_t lane, const wad::WadChoice&, parallel::EventLog& log)> wadOnLane;
  std::function<void(size_t lane, const std::string& displayName, std::shared_ptr<platform::ByteSource> text,
                     parallel::EventLog& log)>
      mapInfoTextOnLane;
};

// The inputs are one WAD named as a WAD: nothing to examine side by side, so
// starting workers would only slow the run's start.
bool namesOneWad(const std::vector<InputName>& inputs);

// Goes through the FILEs and listings of a command line in the order given.
// A file that cannot be examined is one line on standard error
// ("mapcensus: NAME: MISSING FILE") and the others go on. A FILE holding a
// ZIP archive is examined as its WAD entries and MAPINFO texts, in the
// archive's order; a FOLDER as the WADs and archives below it, in byte order
// of their paths; "-" as the WAD, archive or listing on standard input.
class InputBatch {
 public:
  // `progress`: standard error is a terminal, so a status line may be shown
  // while more than one WAD is examined.
  // `textFile`: the file the run writes, never read as a listing.
  // `entryBound`: the most bytes one entry of an archive is unpacked to;
  // `archiveBound`: all the entries of one archive together.
  InputBatch(std::string_view program, std::ostream& err, bool progress, std::string textFile = {},
             uint64_t entryBound = archive::kDefaultEntryBound,
             uint64_t archiveBound = archive::kDefaultArchiveBound);

  // Every input in turn; true when every file was examined. With `work`,
  // the WADs are examined on its workers through the examination's lane
  // slots, and everything written (the status line and the messages too)
  // is committed in the order of one worker.
  bool run(const std::vector<InputName>& inputs, const Examination& examination,
           parallel::OrderedWork* work = nullptr);

  // A warning about the input being examined (a lump cut short), as one line
  // on standard error after the input's display name: examined all the same.
  void warn(std::string_view line);
  // A line on standard error about any name.
  void note(std::string_view name, std::string_view line) { say(name, line); }

 private:
  // One input with folders opened into their files and standard input read.
  struct Item {
    enum class Kind { file, listing, problem, folderStart, folderEnd };
    Kind kind = Kind::file;
    std::string name;
    std::string problem;                           // Kind::problem: the reason shown
    std::shared_ptr<platform::ByteSource> source;  // standard input, read whole
  };
  std::vector<Item> itemsOf(const std::vector<InputName>& inputs) const;

  // The one place where a FILE named on the command line is classified and
  // handed to the examination that fits its kind; `given` holds its bytes
  // when they were read already (standard input).
  bool examineFile(const std::string& name, std::shared_ptr<platform::ByteSource> given,
                   const Examination& examination);
  bool examineArchive(const std::string& name, std::unique_ptr<platform::ByteSource> file,
                      const Examination& examination);
  bool examineListing(const Item& item, const Examination& examination);
  bool openListing(const Item& item, console::DirectoryListingSource& listing) const;
  // `grouped`: the WAD may wait to go to the workers with the ones after it.
  bool examineChoice(const wad::WadChoice& choice, const Examination& examination, bool grouped = true);
  // The WADs waiting, as one job: sent before anything else is queued.
  void sendGroup();
  // One WAD on a worker's lane, its status, warnings and fault in the log.
  void examineOnLane(size_t lane, const Examination& examination, const wad::WadChoice& choice,
                     parallel::EventLog& log);
  // An entry of an archive claimed in order and unpacked on a worker's lane:
  // a WAD, or a MAPINFO text when not `wad`.
  void examineEntryOnLane(size_t lane, const Examination& examination, archive::UnpackedEntry unpacked, bool wad,
                          const std::string& path, const std::string& displayName, bool archiveMapInfo,
                          parallel::EventLog& log);
  size_t groupSize() const;
  // The status line for the next WAD, which the warnings name too.
  void startWad(const std::string& displayName);
  // A file that could not be examined, which the exit status tells too.
  void complain(std::string_view name, std::string_view reason);
  void say(std::string_view name, std::string_view line);
  // Runs `event` now, or with workers once every earlier input is committed.
  void inOrder(parallel::EventLog::Event event);
  uint64_t countWads(const std::vector<Item>& items) const;

  std::string program_;
  std::string textFile_;
  std::ostream& err_;
  bool progressWanted_;
  archive::UnpackLimits limits_;
  std::unique_ptr<ProgressLine> progress_;
  uint64_t examined_ = 0;
  std::string current_;
  parallel::OrderedWork* work_ = nullptr;
  bool complained_ = false;
  // Small WADs go to the workers several to a job, so a job is worth its
  // hand-over: as many as take about a given time, by the time a WAD has
  // taken of late.
  std::vector<wad::WadChoice> group_;
  const Examination* groupExamination_ = nullptr;
  std::atomic<uint64_t> wadNanoseconds_{0};
};

}  // namespace cli
