// Random bytes as a WAD in memory, walked as each program walks it: with
// MAPCENSUS's handlers (report to a file), MAPSCOUT's at each pace (every
// pause answered with enter) or LUMPSIFT's. The first four bytes choose the
// program and the options; the rest is the WAD.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "census/census_handlers.h"
#include "census/examination_options.h"
#include "census/line_census.h"
#include "census/thing_census.h"
#include "export/export_handlers.h"
#include "fuzz/fuzz_console.h"
#include "fuzz/fuzz_folder.h"
#include "viewer/viewer_handlers.h"
#include "viewer/viewer_prompts.h"
#include "wadtools/byte_source.h"
#include "wadtools/dialogue.h"
#include "wadtools/errors.h"
#include "wadtools/lump_handlers.h"
#include "wadtools/number_text.h"
#include "wadtools/report_writer.h"
#include "wadtools/wad_context.h"
#include "wadtools/wad_reader.h"

namespace {

using fuzzing::fail;

enum class Program { census, viewer, exporter };

struct Choice {
  Program program = Program::census;
  viewer::ViewPace pace = viewer::ViewPace::slow;
  census::ExaminationOptions options;
};

// Options as the questions could have given them: one class and that class
// as own class in single play, any choice and any own class otherwise.
Choice choiceOf(const uint8_t* b) {
  Choice choice;
  choice.program = static_cast<Program>(b[0] % 3);
  choice.pace = static_cast<viewer::ViewPace>(b[0] / 3 % 3);
  census::ExaminationOptions& options = choice.options;
  options.playerMode = b[1] % 3;
  if (options.playerMode == 0) {
    options.classChoice = b[2] % 3;
    options.myClass = options.classChoice;
  } else {
    options.classChoice = b[2] % 7;
    options.myClass = options.classChoice < 3 ? options.classChoice : b[2] / 7 % 3;
  }
  options.skillChoice = static_cast<int16_t>(1 + b[3] % 7);
  return choice;
}

// What the terminal is handed must hold no control byte but the line end.
void checkScreen(std::string_view shown) {
  for (char c : shown) {
    auto byte = static_cast<uint8_t>(c);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) fail("a control byte reached the screen");
  }
}

std::string readWhole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The part of examining a WAD that follows opening it, as the programs run it.
void examine(wadtools::Dialogue& dialogue, std::string wad, const wadtools::LumpHandlers& handlers) {
  wadtools::WadReader reader;
  wadtools::WadContext context;
  context.displayName = "FUZZ.WAD";
  reader.openSource(wadtools::makeMemorySource(std::move(wad)));
  context.length = reader.length();
  if (context.length == 0) return;
  dialogue.say(context.displayName + " contains" + wadtools::printedNumber(static_cast<int64_t>(context.length)) +
               "bytes.");
  context.header = reader.readHeader();
  if (std::optional<std::string> damage = reader.damage(context.header)) {
    dialogue.say(*damage);
    return;
  }
  reader.walk(context, handlers);
  reader.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::FuzzFolder folder;
  static const std::string report = folder.root() + "/REPORT.TXT";
  if (size < 4) return 0;
  Choice choice = choiceOf(data);
  std::string wad(reinterpret_cast<const char*>(data + 4), size - 4);
  std::ofstream(report, std::ios::binary | std::ios::trunc).close();

  fuzzing::FuzzConsole console({}, true);
  {
    wadtools::Dialogue dialogue(console);
    wadtools::ReportWriter writer;
    census::ThingCensus things;
    census::LineCensus lines;
    wadtools::LumpHandlers handlers;
    switch (choice.program) {
      case Program::census:
        handlers = census::censusHandlers(dialogue, writer, report, choice.options, things, lines);
        break;
      case Program::viewer:
        handlers = viewer::viewerHandlers(dialogue, choice.pace, choice.options, things, lines);
        break;
      case Program::exporter:
        handlers = exporter::exportHandlers(dialogue, writer, report);
        break;
    }
    try {
      examine(dialogue, std::move(wad), handlers);
    } catch (const wadtools::FatalError&) {
      fail("the walk of a WAD in memory ended the program");
    }
  }
  checkScreen(console.shown);
  // Every section ends its last line.
  std::string written = readWhole(report);
  if (!written.empty() && (written.size() < 2 || written.compare(written.size() - 2, 2, "\r\n") != 0)) {
    fail("the report does not end with a line end");
  }
  return 0;
}
