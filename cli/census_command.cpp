#include "cli/census_command.h"

#include <exception>
#include <memory>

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
#include "pictures/wad_pictures.h"
#include "platform/report_file.h"
#include "platform/report_writer.h"
#include "wad/wad_reader.h"

namespace cli {

int runCensusCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress) {
  if (!command.compare.empty()) return runCompareCommand(command, out, err, progress);
  if (!command.textconv.empty()) return runTextconvCommand(command, out, err, progress);
  const std::string_view name = commandName(Program::mapcensus);
  const bool textOut = !command.quiet && command.format == OutputFormat::text;
  const bool reportFile = !command.report.empty();

  // Where the report's sections go: the file, standard output, both or nowhere.
  platform::ReportFile file;
  StandardOutputTarget text(out, LineEnds::lineFeed);
  ReportTee both(file, text);
  NullReportTarget none;
  platform::ReportTarget& target = reportFile && textOut ? static_cast<platform::ReportTarget&>(both)
                                   : reportFile          ? static_cast<platform::ReportTarget&>(file)
                                   : textOut             ? static_cast<platform::ReportTarget&>(text)
                                                         : static_cast<platform::ReportTarget&>(none);
  platform::ReportWriter writer(target);

  InputBatch batch(name, err, progress, command.report, command.entryLimit);
  NullConsole console([&batch](std::string_view line) { batch.warn(line); });
  console::Dialogue dialogue(console);
  census::ThingCensus things;
  census::LineCensus lines;
  // The values of a whole WAD are kept only for the renderings that need them.
  const bool recorded = !command.quiet && command.format != OutputFormat::text;
  census::CensusRecorder recorder;
  wad::WadReader reader;
  wad::WadContext context;
  wad::LumpHandlers handlers = census::censusHandlers(dialogue, writer, command.report, command.options, things,
                                                           lines, recorded ? &recorder : nullptr);

  // The pictures are drawn in the census's own walk, from the same lumps.
  std::unique_ptr<pictures::PictureBook> book;

  Examination examination;
  examination.wad = [&](const wad::WadChoice& choice) {
    recorder.startWad(choice.path, choice.displayName, command.options);
    if (choice.archiveMapInfo) recorder.mapinfo();
    console::WadOutcome outcome = console::walkWad(dialogue, reader, context, choice, handlers);
    if (book) book->finishWad();
    if (outcome.result == console::ExamResult::walked && recorded) {
      if (command.format == OutputFormat::json) out << rendering::censusJsonLines(recorder.wad());
      if (command.format == OutputFormat::csv) out << rendering::censusCsvRows(recorder.wad());
    }
    return outcome;
  };
  // An archive's MAPINFO text gets the MAPINFO line of a lump, under the archive's name.
  examination.mapInfoText = [&](const std::string& displayName, std::shared_ptr<platform::ByteSource> text) {
    console::examineMapInfoText(reader, context, displayName, std::move(text), handlers);
    if (book) book->finishWad();
  };

  if (!command.report.empty()) {
    if (std::optional<std::string> problem = textFileProblem(command.report)) {
      err << name << ": " << *problem << "\n";
      return 1;
    }
  }
  if (!command.pictures.empty()) {
    try {
      book = std::make_unique<pictures::PictureBook>(command.pictures, command.pictureFormat, command.options);
      // An empty index first: a folder that cannot be written is found before any WAD is examined.
      book->writeIndex();
    } catch (const std::exception& error) {
      err << name << ": " << error.what() << "\n";
      return 1;
    }
    handlers = wad::chainHandlers(std::move(handlers), book->handlers());
  }
  try {
    if (!command.quiet && command.format == OutputFormat::csv) out << rendering::censusCsvHeader();
    bool all = batch.run(command.inputs, examination);
    writer.release();
    if (book) book->writeIndex();
    return runStatus(name, out, err, all);
  } catch (const std::exception& error) {
    // A report or a picture that cannot be written ends the run; what is
    // written stays, and the index shows the pictures that were made.
    int status = failedRunStatus(name, out, err, error);
    if (book) {
      try {
        book->writeIndex();
      } catch (const std::exception&) {
        // The line above already names what failed.
      }
    }
    return status;
  }
}

}  // namespace cli
