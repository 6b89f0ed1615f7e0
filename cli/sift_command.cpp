#include "cli/sift_command.h"

#include <exception>

#include "cli/input_batch.h"
#include "cli/text_file_guard.h"
#include "cli/null_console.h"
#include "cli/standard_output_target.h"
#include "export/export_handlers.h"
#include "wadtools/report_file.h"
#include "wadtools/report_writer.h"
#include "wadtools/wad_reader.h"

namespace cli {

int runSiftCommand(const CommandLine& command, std::ostream& out, std::ostream& err, bool progress) {
  const std::string_view name = programName(Program::lumpsift);
  wadtools::ReportFile file;
  // The copies hold the lumps' bytes unchanged, so their line ends stay too.
  StandardOutputTarget bytes(out, LineEnds::asWritten);
  wadtools::ReportWriter writer(command.report.empty() ? static_cast<wadtools::ReportTarget&>(bytes)
                                                       : static_cast<wadtools::ReportTarget&>(file));
  NullConsole console;
  wadtools::Dialogue dialogue(console);
  wadtools::WadReader reader;
  wadtools::WadContext context;
  wadtools::LumpHandlers handlers = exporter::exportHandlers(dialogue, writer, command.report);
  auto examineWad = [&](const wadtools::WadChoice& choice) {
    return wadtools::walkWad(dialogue, reader, context, choice, handlers);
  };
  if (!command.report.empty()) {
    if (std::optional<std::string> problem = textFileProblem(command.report)) {
      err << name << ": " << *problem << "\n";
      return 1;
    }
  }
  try {
    InputBatch batch(name, err, progress, command.report);
    bool all = batch.run(command.inputs, examineWad);
    writer.release();
    out.flush();
    if (!out) {
      err << name << ": cannot write standard output\n";
      return 1;
    }
    return all ? 0 : 1;
  } catch (const std::exception& error) {
    out.flush();
    err << name << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace cli
