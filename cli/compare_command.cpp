#include "cli/compare_command.h"

#include <memory>
#include <sstream>
#include <string>

#include "balance/balance_run.h"
#include "archive/zip_archive.h"
#include "census/census_handlers.h"
#include "changes/change_album.h"
#include "cli/input_batch.h"
#include "cli/null_console.h"
#include "cli/null_report_target.h"
#include "cli/run_status.h"
#include "compare/census_facts.h"
#include "compare/change_output.h"
#include "compare/revision.h"
#include "compare/revision_diff.h"
#include "platform/report_writer.h"
#include "wad/wad_reader.h"

namespace cli {

namespace {

// What a revision's examination reads beside the census: MAPINFO's titles
// (and the balance figures, when compared), and the rules checked on it.
struct RevisionBalance {
  bool titles = false;
  bool levels = false;
  std::vector<balance::Requirement> rules;
  bool allMet = true;
};

// The WADs of one FILE examined into `collector`'s revision by the census's
// own handlers, which show nothing here. False when the file or one of its
// WADs could not be examined; `fault` then holds the reason of a WAD's walk.
bool examineRevision(const std::string& name, uint64_t entryLimit, const census::ExaminationOptions& options,
                     compare::RevisionCollector& collector, std::ostream& err, bool progress, std::string& fault,
                     RevisionBalance* read = nullptr) {
  InputBatch batch(commandName(Program::mapcensus), err, progress, {}, entryLimit);
  NullConsole console([&batch](std::string_view line) { batch.warn(line); });
  console::Dialogue dialogue(console);
  NullReportTarget none;
  platform::ReportWriter writer(none);
  census::ThingCensus things;
  census::LineCensus lines;
  wad::WadReader reader;
  wad::WadContext context;
  wad::LumpHandlers handlers =
      collector.handlers(census::censusHandlers(dialogue, writer, {}, options, things, lines, &collector.recorder()));
  // The balance reads MAPINFO and the figures after the census, from its recorder.
  std::unique_ptr<balance::BalanceRun> balanceRun;
  if (read) {
    balanceRun = std::make_unique<balance::BalanceRun>(
        options, read->rules, balance::BalanceOutput::none, err,
        [&batch](const std::string& where, const std::string& line) { batch.note(where, line); });
    handlers = wad::chainHandlers(std::move(handlers), balanceRun->handlers(collector.recorder()));
  }
  bool withinArchive = false;
  // An archive's WADs are named by their path inside it, a WAD by its name as given.
  const std::string inArchive = name + ":";
  Examination examination;
  examination.wad = [&](const wad::WadChoice& choice) {
    const bool entry = choice.path.starts_with(inArchive);
    if (entry) collector.revision().singleWad = false;
    collector.startWad(entry ? choice.path.substr(inArchive.size()) : choice.path, choice.path, choice.displayName,
                       choice.archiveMapInfo);
    if (balanceRun && !withinArchive) balanceRun->startFile(choice.path, choice.displayName);
    if (balanceRun) balanceRun->startWad();
    console::WadOutcome outcome = console::walkWad(dialogue, reader, context, choice, handlers);
    if (outcome.result == console::ExamResult::walked) {
      collector.finishWad();
      if (balanceRun) {
        balanceRun->finishWad(collector.recorder().wad());
        collector.addBalance(balanceRun->wadSections(), read->levels);
      }
    } else {
      collector.dropWad();
      if (fault.empty()) fault = console::faultText(outcome);
    }
    if (balanceRun && !withinArchive) balanceRun->finishFile();
    return outcome;
  };
  if (balanceRun) {
    // An archive's MAPINFO texts at its root stand for its WADs'.
    examination.archiveStart = [&](archive::ZipArchive& archive, const std::string& path) {
      withinArchive = true;
      balanceRun->startFile(path, archive::archiveDisplayName(path));
      balanceRun->readArchiveTexts(archive);
    };
    examination.archiveEnd = [&] {
      withinArchive = false;
      balanceRun->finishFile();
    };
  }
  bool whole = batch.run({InputName{false, name}}, examination);
  writer.release();
  if (read && balanceRun) read->allMet = balanceRun->allMet();
  return whole;
}

int outputStatus(std::ostream& out, std::ostream& err, int status) {
  out.flush();
  if (out) return status;
  err << commandName(Program::mapcensus) << ": cannot write standard output\n";
  return 2;
}

}  // namespace

int runCompareCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress) {
  const std::string name(commandName(Program::mapcensus));
  // The pictures draw NEW's maps whole.
  const bool drawing = !command.pictures.empty();
  compare::RevisionCollector before(command.options), after(command.options, true, drawing);
  // The folder is made and written before anything is examined, so one
  // that cannot be comes out first.
  std::unique_ptr<changes::ChangeAlbum> album;
  bool picturesLost = false;
  if (drawing) {
    try {
      const PictureReports reports = pictureReports(name, err, progress, picturesLost);
      album = std::make_unique<changes::ChangeAlbum>(command.pictures, command.pictureFormat, command.options,
                                                     command.compare.at(0), command.compare.at(1), reports.warn, reports.busy);
      album->writeEmptyIndex();
    } catch (const std::exception& error) {
      err << name << ": " << error.what() << "\n";
      return 2;
    }
  }
  std::string fault;
  RevisionBalance oldRead{true, command.balance, {}}, newRead{true, command.balance, command.requirements};
  bool whole = examineRevision(command.compare.at(0), command.entryLimit, command.options, before, err, progress, fault,
                               &oldRead);
  whole = examineRevision(command.compare.at(1), command.entryLimit, command.options, after, err, progress, fault,
                          &newRead) &&
          whole;
  // The lines above name what could not be examined; half a comparison is none.
  if (!whole) return 2;
  std::vector<compare::Change> changes = compare::compareRevisions(before.revision(), after.revision());
  if (album) {
    try {
      album->write(before.revision(), after.revision(), changes);
    } catch (const std::exception& error) {
      err << name << ": " << error.what() << "\n";
      return 2;
    }
  }
  if (!command.quiet) {
    switch (command.format) {
      case OutputFormat::text:
        out << compare::changeText(changes, !(before.revision().singleWad && after.revision().singleWad));
        break;
      case OutputFormat::json:
        out << compare::changeJsonLines(changes);
        break;
      case OutputFormat::csv:
        out << compare::changeCsv(changes);
        break;
    }
  }
  // A picture lost is trouble; a rule NEW does not meet outweighs a difference.
  return outputStatus(out, err, picturesLost ? 2 : !newRead.allMet ? 3 : changes.empty() ? 0 : 1);
}

int runTextconvCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool) {
  std::vector<compare::Revision> revisions;
  for (const compare::FactMode& mode : compare::factModes()) {
    compare::RevisionCollector collector(mode.options, false);
    // The section's facts, MAPINFO's titles among them, are written from the first mode.
    RevisionBalance titles{true, false, {}};
    // The warnings of a lump cut short would come once per mode: the facts stand as read.
    std::ostringstream complaints;
    std::string fault;
    if (!examineRevision(command.textconv, command.entryLimit, mode.options, collector, complaints, false, fault,
                         revisions.empty() ? &titles : nullptr)) {
      if (fault.empty()) {
        // The batch's own line: "mapcensus: NAME: REASON"; the name is a temporary one.
        std::string line = complaints.str();
        while (!line.empty() && line.back() == '\n') line.pop_back();
        line = line.substr(line.rfind('\n') + 1);
        const size_t colon = line.rfind(": ");
        fault = colon == std::string::npos ? line : line.substr(colon + 2);
      }
      out << "DAMAGED: " << fault << "\n";
      // git ends the whole diff on any status but 0.
      return outputStatus(out, err, 0);
    }
    revisions.push_back(std::move(collector.revision()));
  }
  out << compare::censusFacts(revisions);
  return outputStatus(out, err, 0);
}

}  // namespace cli
