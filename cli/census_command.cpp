#include "cli/census_command.h"

#include <exception>
#include <memory>

#include "census/census_csv.h"
#include "census/census_handlers.h"
#include "census/census_json.h"
#include "census/census_recorder.h"
#include "cli/input_batch.h"
#include "cli/text_file_guard.h"
#include "cli/null_console.h"
#include "cli/null_report_target.h"
#include "cli/report_tee.h"
#include "cli/run_status.h"
#include "cli/standard_output_target.h"
#include "pictures/wad_pictures.h"
#include "web/web_site.h"
#include "wadtools/report_file.h"
#include "wadtools/report_writer.h"
#include "wadtools/wad_reader.h"

namespace cli {

int runCensusCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress) {
  const std::string_view name = commandName(Program::mapcensus);
  const bool textOut = !command.quiet && command.format == OutputFormat::text;
  const bool reportFile = !command.report.empty();

  // Where the report's sections go: the file, standard output, both or nowhere.
  wadtools::ReportFile file;
  StandardOutputTarget text(out, LineEnds::lineFeed);
  ReportTee both(file, text);
  NullReportTarget none;
  wadtools::ReportTarget& target = reportFile && textOut ? static_cast<wadtools::ReportTarget&>(both)
                                   : reportFile          ? static_cast<wadtools::ReportTarget&>(file)
                                   : textOut             ? static_cast<wadtools::ReportTarget&>(text)
                                                         : static_cast<wadtools::ReportTarget&>(none);
  wadtools::ReportWriter writer(target);

  InputBatch batch(name, err, progress, command.report, command.entryLimit);
  NullConsole console([&batch](std::string_view line) { batch.warn(line); });
  wadtools::Dialogue dialogue(console);
  census::ThingCensus things;
  census::LineCensus lines;
  // The values of a whole WAD are kept only for the renderings that need them.
  const bool web = !command.web.empty();
  const bool recorded = web || (!command.quiet && command.format != OutputFormat::text);
  census::CensusRecorder recorder;
  wadtools::WadReader reader;
  wadtools::WadContext context;
  wadtools::LumpHandlers handlers = census::censusHandlers(dialogue, writer, command.report, command.options, things,
                                                           lines, recorded ? &recorder : nullptr);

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

  Examination examination;
  examination.wad = [&](const wadtools::WadChoice& choice) {
    recorder.startWad(choice.path, choice.displayName, command.options);
    if (choice.archiveMapInfo) recorder.mapinfo();
    wadtools::WadOutcome outcome = wadtools::walkWad(dialogue, reader, context, choice, handlers);
    const size_t drawn = book ? book->finishWad() : 0;
    if (outcome.result == wadtools::ExamResult::walked && recorded && !command.quiet) {
      if (command.format == OutputFormat::json) out << census::censusJsonLines(recorder.wad());
      if (command.format == OutputFormat::csv) out << census::censusCsvRows(recorder.wad());
    }
    if (outcome.result == wadtools::ExamResult::walked && site) site->addWad(recorder.wad(), drawn);
    return outcome;
  };
  // An archive's MAPINFO text gets the MAPINFO line of a lump, under the archive's name.
  examination.mapInfoText = [&](const std::string& displayName, std::shared_ptr<wadtools::ByteSource> text) {
    wadtools::examineMapInfoText(reader, context, displayName, std::move(text), handlers);
    if (book) book->finishWad();
  };

  if (!command.report.empty()) {
    if (std::optional<std::string> problem = textFileProblem(command.report)) {
      err << name << ": " << *problem << "\n";
      return 1;
    }
  }
  if (!command.pictures.empty() || web) {
    try {
      book = std::make_unique<pictures::PictureBook>(web ? command.web : command.pictures, command.pictureFormat,
                                                     command.options);
      if (web) site = std::make_unique<web::WebSite>(*book, command.options);
      // An empty index first: a folder that cannot be written is found before any WAD is examined.
      writeIndex();
    } catch (const std::exception& error) {
      err << name << ": " << error.what() << "\n";
      return 1;
    }
    handlers = wadtools::chainHandlers(std::move(handlers), book->handlers());
  }
  try {
    if (!command.quiet && command.format == OutputFormat::csv) out << census::censusCsvHeader();
    bool all = batch.run(command.inputs, examination);
    writer.release();
    writeIndex();
    return runStatus(name, out, err, all);
  } catch (const std::exception& error) {
    // A report or a picture that cannot be written ends the run; what is
    // written stays, and the index shows the pictures that were made.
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
