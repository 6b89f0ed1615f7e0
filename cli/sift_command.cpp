#include "cli/sift_command.h"

#include <unistd.h>

#include <exception>

#include "cli/input_batch.h"
#include "cli/text_file_guard.h"
#include "cli/null_console.h"
#include "cli/run_status.h"
#include "cli/standard_output_target.h"
#include "export/export_handlers.h"
#include "platform/report_file.h"
#include "platform/report_writer.h"
#include "wad/wad_reader.h"

namespace cli {

int runSiftCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress) {
  const std::string_view name = commandName(Program::lumpsift);
  platform::ReportFile file;
  // The copies hold the lumps' bytes unchanged, so their line ends stay too.
  StandardOutputTarget bytes(out, LineEnds::asWritten, ::isatty(STDOUT_FILENO) == 1);
  platform::ReportWriter writer(command.report.empty() ? static_cast<platform::ReportTarget&>(bytes)
                                                       : static_cast<platform::ReportTarget&>(file));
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
  if (!command.report.empty()) {
    if (std::optional<std::string> problem = textFileProblem(file, command)) {
      err << name << ": " << *problem << "\n";
      return 1;
    }
    // One copy at a time in the file, whatever other runs append.
    file.lockSections(false);
  }
  try {
    bool all = batch.run(command.inputs, examination);
    writer.release();
    return runStatus(name, out, err, all);
  } catch (const std::exception& error) {
    return failedRunStatus(name, out, err, error);
  }
}

}  // namespace cli
