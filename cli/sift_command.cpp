#include "cli/sift_command.h"

#include <unistd.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cli/input_batch.h"
#include "cli/text_file_guard.h"
#include "cli/null_console.h"
#include "cli/run_status.h"
#include "cli/standard_output_target.h"
#include "export/export_handlers.h"
#include "parallel/ordered_work.h"
#include "parallel/recording_target.h"
#include "platform/report_file.h"
#include "platform/report_writer.h"
#include "wad/wad_reader.h"

namespace cli {

namespace {

// One worker's walk, its copies recorded in the log of the job it runs.
struct SiftLane {
  SiftLane(platform::ReportTarget& target, InputBatch& batch, const std::string& report)
      : recording(target),
        writer(recording),
        console([this, &batch](std::string_view line) {
          log->add([&batch, line = std::string(line)] { batch.warn(line); });
        }),
        dialogue(console),
        handlers(exporter::exportHandlers(dialogue, writer, report)) {}

  void startJob(parallel::EventLog& jobLog) {
    log = &jobLog;
    recording.recordInto(jobLog);
  }

  parallel::EventLog* log = nullptr;
  parallel::RecordingTarget recording;
  platform::ReportWriter writer;
  NullConsole console;
  console::Dialogue dialogue;
  wad::WadReader reader;
  wad::WadContext context;
  wad::LumpHandlers handlers;
};

}  // namespace

int runSiftCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress) {
  const std::string_view name = commandName(Program::lumpsift);
  platform::ReportFile file;
  // The copies hold the lumps' bytes unchanged, so their line ends stay too.
  StandardOutputTarget bytes(out, LineEnds::asWritten, ::isatty(STDOUT_FILENO) == 1);
  platform::ReportTarget& target = command.report.empty() ? static_cast<platform::ReportTarget&>(bytes)
                                                         : static_cast<platform::ReportTarget&>(file);
  platform::ReportWriter writer(target);
  InputBatch batch(name, err, progress, command.report, command.entryLimit, command.archiveLimit);
  NullConsole console([&batch](std::string_view line) { batch.warn(line); });
  console::Dialogue dialogue(console);
  wad::WadReader reader;
  wad::WadContext context;
  wad::LumpHandlers handlers = exporter::exportHandlers(dialogue, writer, command.report);
  Examination examination;
  examination.wad = [&](const wad::WadChoice& choice) {
    return console::walkWad(dialogue, reader, context, choice, handlers);
  };
  // An archive's MAPINFO text is copied as a MAPINFO lump is. It comes
  // unpacked and checked whole, so a damaged one writes nothing, even to
  // standard output, where nothing could be taken back.
  examination.mapInfoText = [&](const std::string& displayName, std::shared_ptr<platform::ByteSource> text) {
    console::examineMapInfoText(reader, context, displayName, std::move(text), handlers);
  };
  // With more than one worker, each walks in a lane of its own.
  // One WAD has nothing to share out.
  const size_t workers = namesOneWad(command.inputs) ? 1 : command.jobs > 0 ? command.jobs : parallel::processorCount();
  std::vector<std::unique_ptr<SiftLane>> lanes;
  std::unique_ptr<parallel::OrderedWork> work;
  if (workers > 1) {
    for (size_t i = 0; i < workers; ++i) lanes.push_back(std::make_unique<SiftLane>(target, batch, command.report));
    examination.wadOnLane = [&lanes](size_t index, const wad::WadChoice& choice, parallel::EventLog& log) {
      SiftLane& lane = *lanes[index];
      lane.startJob(log);
      return console::walkWad(lane.dialogue, lane.reader, lane.context, choice, lane.handlers);
    };
    examination.mapInfoTextOnLane = [&lanes](size_t index, const std::string& displayName,
                                             std::shared_ptr<platform::ByteSource> text, parallel::EventLog& log) {
      SiftLane& lane = *lanes[index];
      lane.startJob(log);
      console::examineMapInfoText(lane.reader, lane.context, displayName, std::move(text), lane.handlers);
    };
    // Made last, so its workers end before the lanes they use go.
    work = std::make_unique<parallel::OrderedWork>(workers);
  }
  if (!command.report.empty()) {
    if (std::optional<std::string> problem = textFileProblem(file, command)) {
      err << name << ": " << *problem << "\n";
      return 1;
    }
    // One copy at a time in the file, whatever other runs append.
    file.lockSections(false);
  }
  try {
    bool all = batch.run(command.inputs, examination, work.get());
    writer.release();
    return runStatus(name, out, err, all);
  } catch (const std::exception& error) {
    return failedRunStatus(name, out, err, error);
  }
}

}  // namespace cli
