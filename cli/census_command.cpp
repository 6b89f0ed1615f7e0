#include "cli/census_command.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "balance/balance_output.h"
#include "balance/balance_run.h"
#include "rendering/census_csv.h"
#include "census/census_handlers.h"
#include "rendering/census_json.h"
#include "census/census_recorder.h"
#include "cli/compare_command.h"
#include "cli/input_batch.h"
#include "cli/text_file_guard.h"
#include "cli/null_console.h"
#include "cli/null_report_target.h"
#include "cli/report_tee.h"
#include "cli/run_status.h"
#include "cli/standard_output_target.h"
#include "lookahead/lumps_ahead.h"
#include "parallel/ordered_work.h"
#include "parallel/recording_target.h"
#include "pictures/picture_processes.h"
#include "pictures/wad_pictures.h"
#include "platform/errors.h"
#include "web/web_site.h"
#include "platform/report_file.h"
#include "platform/report_writer.h"
#include "wad/wad_reader.h"

namespace cli {

namespace {

// Maps of one WAD waiting to be drawn, per worker, beyond which its walk
// helps draw them: enough to keep every worker drawing the maps of a single
// megawad, while the maps' geometry held meanwhile stays bounded.
constexpr size_t kPicturesAheadPerWorker = 2;

// A folder's name on the site: its last part, as for "samples/" or for "."
// started in samples; "/" stays itself.
std::string folderDisplayName(const std::string& folder) {
  std::error_code error;
  std::filesystem::path whole = std::filesystem::absolute(folder, error).lexically_normal();
  if (!whole.has_filename()) whole = whole.parent_path();
  std::string name = whole.filename().string();
  return name.empty() ? folder : name;
}

// What one worker needs to examine a WAD as the run's own walk does, its
// writes recorded in the log of the job it runs.
struct CensusLane {
  // A warning waits in the log for its place, then goes to the batch.
  CensusLane(platform::ReportTarget& target, InputBatch& batch, std::function<void()> groupEnd)
      : recording(target, std::move(groupEnd)),
        writer(recording),
        console([this, &batch](std::string_view line) {
          log->add([&batch, line = std::string(line)] { batch.warn(line); });
        }),
        dialogue(console) {}

  parallel::EventLog* log = nullptr;
  parallel::RecordingTarget recording;
  platform::ReportWriter writer;
  NullConsole console;
  console::Dialogue dialogue;
  census::ThingCensus things;
  census::LineCensus lines;
  census::CensusRecorder recorder;
  wad::WadReader reader;
  wad::WadContext context;
  std::unique_ptr<pictures::MapCollector> collector;
  std::deque<std::shared_future<std::vector<pictures::DrawnPicture>>> drawing;
  wad::LumpHandlers handlers;

  void startJob(parallel::EventLog& jobLog) {
    log = &jobLog;
    recording.recordInto(jobLog);
  }
};

// The one walk's sections, when workers count its lumps ahead: whole ones
// are gathered and reach the file joined, as the workers' do. Whatever else
// the walk shows (a warning) waits until the sections before it are written,
// so a failed write stops the run where writing them one by one would.
struct JoinedWalk : platform::ReportTarget {
  explicit JoinedWalk(platform::ReportFile& file) : recording(file, [&file] { file.endGroup(); }) {
    recording.recordInto(log);
  }

  void beginSection(const std::string& path) override { recording.beginSection(path); }
  void append(std::string_view bytes) override { recording.append(bytes); }
  void endSection() override {
    recording.endSection();
    replay();
  }
  void release() override {
    recording.release();
    replay();
  }
  // `event` runs once every section before it is written.
  void add(parallel::EventLog::Event event) {
    log.add(std::move(event));
    replay();
  }
  void endGroup() {
    recording.endGroup();
    add([] {});
  }
  void replay() {
    failed = true;
    log.replay(false);
    failed = false;
  }

  parallel::EventLog log;
  parallel::RecordingTarget recording;
  // A write failed: nothing after it is written.
  bool failed = false;
};

}  // namespace

int runCensusCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress) {
  if (!command.compare.empty()) return runCompareCommand(command, out, err, progress);
  if (!command.textconv.empty()) return runTextconvCommand(command, out, err, progress);
  const std::string_view name = commandName(Program::mapcensus);
  const bool textOut = !command.quiet && command.format == OutputFormat::text;
  const bool reportFile = !command.report.empty();

  // Where the report's sections go: the file, standard output, both or nowhere.
  platform::ReportFile file;
  StandardOutputTarget text(out, LineEnds::lineFeed, ::isatty(STDOUT_FILENO) == 1);
  ReportTee both(file, text);
  NullReportTarget none;
  platform::ReportTarget& target = reportFile && textOut ? static_cast<platform::ReportTarget&>(both)
                                   : reportFile          ? static_cast<platform::ReportTarget&>(file)
                                   : textOut             ? static_cast<platform::ReportTarget&>(text)
                                                         : static_cast<platform::ReportTarget&>(none);
  // Sections are joined where workers count a single walk's lumps ahead
  // and nothing else shows while they are gathered.
  std::unique_ptr<JoinedWalk> joined;
  if (reportFile && !textOut && !progress && command.pictures.empty() && command.web.empty() && !command.balance &&
      command.requirements.empty() && namesOneWad(command.inputs) &&
      (command.jobs > 0 ? command.jobs : parallel::processorCount()) > 1) {
    joined = std::make_unique<JoinedWalk>(file);
  }
  platform::ReportWriter writer(joined ? *joined : target);

  InputBatch batch(name, err, progress, command.report, command.entryLimit, command.archiveLimit);
  NullConsole console([&batch, &joined](std::string_view line) {
    if (!joined) return batch.warn(line);
    joined->add([&batch, line = std::string(line)] { batch.warn(line); });
  });
  console::Dialogue dialogue(console);
  census::ThingCensus things;
  census::LineCensus lines;
  // The values of a whole WAD are kept only for the renderings that need them.
  const bool web = !command.web.empty();
  // The site shows MAPINFO's titles and clusters, which the balance reads.
  const bool balanced = command.balance || !command.requirements.empty() || web;
  const bool recorded = (!command.quiet && command.format != OutputFormat::text) || balanced || web;
  census::CensusRecorder recorder;
  wad::WadReader reader;
  wad::WadContext context;
  // With more than one worker, each examines in a lane of its own. The
  // balance (and the site, which shows it) adds up the WADs of a FILE as they
  // come, so it keeps to one walk, on this thread; so does one WAD without
  // pictures. The lumps of such a walk's maps are counted on workers ahead of it.
  const bool oneWalk = balanced || (command.pictures.empty() && namesOneWad(command.inputs));
  const size_t jobs = command.jobs > 0 ? command.jobs : parallel::processorCount();
  std::unique_ptr<lookahead::LumpsAhead> ahead;
  if (oneWalk && jobs > 1) ahead = std::make_unique<lookahead::LumpsAhead>(jobs, command.options);
  wad::LumpHandlers handlers =
      census::censusHandlers(dialogue, writer, command.report, command.options, things, lines,
                             recorded ? &recorder : nullptr, ahead ? ahead->counts() : census::CountsAhead{});

  // The pictures are drawn in the census's own walk, from the same lumps.
  std::unique_ptr<pictures::PictureBook> book;
  // The site's pages are made from the census's record and the book's pictures.
  std::unique_ptr<web::WebSite> site;
  auto writeIndex = [&] {
    if (site) {
      site->writeIndex();
    } else if (book) {
      book->writeIndex();
    }
  };

  // The balance walks after the census and reads what its recorder keeps.
  const balance::BalanceOutput balanceOutput =
      !command.balance || command.quiet              ? balance::BalanceOutput::none
      : command.format == OutputFormat::json         ? balance::BalanceOutput::json
      : command.format == OutputFormat::csv          ? balance::BalanceOutput::csv
                                                     : balance::BalanceOutput::text;
  std::unique_ptr<balance::BalanceRun> balanceRun;
  if (balanced) {
    balanceRun = std::make_unique<balance::BalanceRun>(
        command.options, command.requirements, balanceOutput, out,
        [&batch](const std::string& where, const std::string& line) { batch.note(where, line); });
    handlers = wad::chainHandlers(std::move(handlers), balanceRun->handlers(recorder));
  }
  bool inArchive = false;
  // The site's page of a folder holds every WAD below it, the balance's
  // FILEs (each WAD and archive) among them.
  bool inFolder = false;
  std::string fileName;
  // The hubs' totals go beside their maps' pictures; the site's page of the
  // FILE is written once they are there.
  auto finishFile = [&] {
    std::vector<balance::BalanceTotal> hubs = balanceRun->finishFile();
    if (book && command.balance) book->addHubs(hubs);
    if (site) {
      if (command.balance) site->addTotals(fileName, hubs, balanceRun->fileTotal());
      if (!inFolder) site->finishFile();
    }
  };

  Examination examination;
  examination.wad = [&](const wad::WadChoice& choice) {
    recorder.startWad(choice.path, choice.displayName, command.options);
    if (choice.archiveMapInfo) recorder.mapinfo();
    if (balanceRun && !inArchive) {
      fileName = choice.displayName;
      balanceRun->startFile(choice.path, choice.displayName);
    }
    if (balanceRun) balanceRun->startWad();
    console::WadOutcome outcome = console::walkWad(dialogue, reader, context, choice, handlers);
    if (ahead) ahead->finishWad();
    const size_t drawn = book ? book->finishWad() : 0;
    if (joined) {
      joined->endGroup();
    } else if (reportFile) {
      file.endGroup();
    }
    const bool walked = outcome.result == console::ExamResult::walked;
    if (walked && balanceRun) {
      balanceRun->finishWad(recorder.wad());
      if (book && command.balance) book->addBalance(choice.displayName, balanceRun->wadSections());
    }
    if (walked && recorded && !command.quiet && balanceOutput == balance::BalanceOutput::none) {
      if (command.format == OutputFormat::json) out << rendering::censusJsonLines(recorder.wad());
      if (command.format == OutputFormat::csv) out << rendering::censusCsvRows(recorder.wad());
      if (!out) throw platform::FatalError("cannot write standard output");
    }
    // After the balance, whose figures the book's entries now hold.
    if (walked && site) site->addWad(recorder.wad(), drawn, balanceRun->wadSections());
    if (balanceRun && !inArchive) finishFile();
    return outcome;
  };
  // An archive's WADs are one FILE: their hubs and total come after the last.
  if (balanceRun) {
    examination.archiveStart = [&](archive::ZipArchive& archive, const std::string& path) {
      inArchive = true;
      fileName = archive::archiveDisplayName(path);
      balanceRun->startFile(path, fileName);
      balanceRun->readArchiveTexts(archive);
      if (site && !inFolder) site->startFile(fileName, path);
    };
    examination.archiveEnd = [&] {
      inArchive = false;
      finishFile();
    };
  }
  examination.folderStart = [&](const std::string& folder) {
    if (!site) return;
    inFolder = true;
    site->startFile(folderDisplayName(folder), folder);
  };
  examination.folderEnd = [&] {
    if (!site) return;
    inFolder = false;
    site->finishFile();
  };
  // An archive's MAPINFO text gets the MAPINFO line of a lump, under the archive's name.
  examination.mapInfoText = [&](const std::string& displayName, std::shared_ptr<platform::ByteSource> text) {
    console::examineMapInfoText(reader, context, displayName, std::move(text), handlers);
    if (book) book->finishWad();
  };

  // The text file is judged once the pictures or site folder is made, never one of its files.
  if (reportFile && command.pictures.empty() && !web) {
    if (std::optional<std::string> problem = textFileProblem(file, command)) {
      err << name << ": " << *problem << "\n";
      return 1;
    }
    // Each WAD's sections stay together in the file, whatever other runs append.
    file.lockSections(true);
  }
  bool picturesLost = false;
  if (!command.pictures.empty() || web) {
    try {
      const PictureReports reports = pictureReports(name, err, progress, picturesLost);
      book = std::make_unique<pictures::PictureBook>(web ? command.web : command.pictures, command.pictureFormat,
                                                     command.options, reports.warn, reports.busy);
      if (web) site = std::make_unique<web::WebSite>(*book, command.options);
      // An empty index first: a folder that cannot be written is found before any WAD is examined.
      writeIndex();
    } catch (const std::exception& error) {
      err << name << ": " << error.what() << "\n";
      return 1;
    }
    if (reportFile) {
      if (std::optional<std::string> problem = textFileProblem(file, command, {book->folderId()})) {
        err << name << ": " << *problem << "\n";
        return 1;
      }
      file.lockSections(true);
    }
    handlers = wad::chainHandlers(std::move(handlers), book->handlers());
  }
  const size_t workers = oneWalk ? 1 : jobs;
  std::vector<std::unique_ptr<CensusLane>> lanes;
  std::unique_ptr<pictures::DrawingProcesses> drawing;
  std::unique_ptr<parallel::OrderedWork> work;
  if (workers > 1) {
    for (size_t i = 0; i < workers; ++i) {
      auto lane = std::make_unique<CensusLane>(target, batch, [&file] { file.endGroup(); });
      CensusLane* self = lane.get();
      self->handlers = census::censusHandlers(self->dialogue, self->writer, command.report, command.options,
                                              self->things, self->lines, recorded ? &self->recorder : nullptr);
      if (book) {
        auto onMap = [self, &work, &book, &drawing](pictures::CollectedMap& map) {
          auto drawn = work->aside([map = std::move(map), &drawing] { return drawing->draw(map); });
          // The walk goes on while the map is drawn, but not too far ahead.
          self->drawing.push_back(drawn);
          while (self->drawing.size() > kPicturesAheadPerWorker * work->workers()) {
            work->await(self->drawing.front());
            self->drawing.pop_front();
          }
          self->log->add([&work, &book, drawn] {
            for (const pictures::DrawnPicture& picture : work->await(drawn)) book->writePicture(picture);
          });
        };
        self->collector = std::make_unique<pictures::MapCollector>(command.options, onMap);
        self->handlers = wad::chainHandlers(std::move(self->handlers), self->collector->handlers());
      }
      lanes.push_back(std::move(lane));
    }
    examination.wadOnLane = [&](size_t index, const wad::WadChoice& choice, parallel::EventLog& log) {
      CensusLane& lane = *lanes[index];
      lane.startJob(log);
      lane.recorder.startWad(choice.path, choice.displayName, command.options);
      if (choice.archiveMapInfo) lane.recorder.mapinfo();
      console::WadOutcome outcome = console::walkWad(lane.dialogue, lane.reader, lane.context, choice, lane.handlers);
      if (lane.collector) lane.collector->finishWad();
      lane.drawing.clear();
      if (reportFile) lane.recording.endGroup();
      if (outcome.result == console::ExamResult::walked && recorded) {
        std::string rows = command.format == OutputFormat::json ? rendering::censusJsonLines(lane.recorder.wad())
                                                                : rendering::censusCsvRows(lane.recorder.wad());
        log.add([&out, rows = std::move(rows)] { out << rows; });
      }
      return outcome;
    };
    examination.mapInfoTextOnLane = [&](size_t index, const std::string& displayName,
                                        std::shared_ptr<platform::ByteSource> text, parallel::EventLog& log) {
      CensusLane& lane = *lanes[index];
      lane.startJob(log);
      console::examineMapInfoText(lane.reader, lane.context, displayName, std::move(text), lane.handlers);
      if (lane.collector) lane.collector->finishWad();
      lane.drawing.clear();
    };
    // Before any worker starts: the processes that draw start from a program
    // of one thread. More of them than processors would only take memory.
    if (book) {
      try {
        const size_t drawers = std::min(workers, parallel::processorCount());
        drawing = std::make_unique<pictures::DrawingProcesses>(drawers, command.pictureFormat, command.options);
      } catch (const std::exception& error) {
        err << name << ": " << error.what() << "\n";
        return 1;
      }
    }
    // Made last, so its workers end before the lanes they use go.
    work = std::make_unique<parallel::OrderedWork>(workers);
  }

  try {
    if (!command.quiet && command.format == OutputFormat::csv) {
      out << (balanceOutput == balance::BalanceOutput::csv ? balance::balanceCsvHeader() : rendering::censusCsvHeader());
    }
    bool all = batch.run(command.inputs, examination, work.get());
    writer.release();
    writeIndex();
    const int status = runStatus(name, out, err, all && !picturesLost);
    // A rule not met matters only once every input was examined.
    return status == 0 && balanceRun && !balanceRun->allMet() ? 3 : status;
  } catch (const std::exception& error) {
    // A report or a picture that cannot be written ends the run; what is
    // written stays, and the index shows the pictures that were made.
    if (joined && !joined->failed) {
      // The sections gathered come before what stopped the run.
      try {
        joined->add([] {});
      } catch (const std::exception& writing) {
        return failedRunStatus(name, out, err, writing);
      }
    }
    int status = failedRunStatus(name, out, err, error);
    if (book) {
      try {
        writeIndex();
      } catch (const std::exception&) {
        // The line above already names what failed.
      }
    }
    return status;
  }
}

}  // namespace cli
