// Random bytes as a WAD file, examined as each program examines it: with
// MAPCENSUS's handlers, MAPSCOUT's at each pace (every pause answered with
// enter) or LUMPSIFT's, the report's sections checked in memory. The first
// four bytes choose the program, listed or typed, the options, and whether
// the WAD is read from a file (one input in four) or from memory; the rest
// is the WAD. Writing and opening a file for every input took a fifth of
// the time, and reading one differs from reading memory only below the walk.

#include <cstddef>
#include <cstdint>
#include <fstream>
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
#include "console/dialogue.h"
#include "platform/byte_source.h"
#include "platform/errors.h"
#include "wad/lump_handlers.h"
#include "platform/report_target.h"
#include "platform/report_writer.h"
#include "wad/wad_choice.h"
#include "wad/wad_context.h"
#include "console/wad_examination.h"
#include "wad/wad_reader.h"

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

// Takes the report's sections and checks that each one comes whole, bound
// for the text file, and ends its last line.
class SectionCheck : public platform::ReportTarget {
 public:
  explicit SectionCheck(std::string textFile) : textFile_(std::move(textFile)) {}

  void beginSection(const std::string& path) override {
    if (open_) fail("a section began inside another");
    if (path != textFile_) fail("a section bound for another file");
    open_ = true;
    section_.clear();
  }
  void append(std::string_view bytes) override {
    if (!open_) fail("report bytes outside a section");
    section_.append(bytes);
  }
  void endSection() override {
    if (!open_) fail("a section ended that never began");
    if (section_.size() < 2 || section_.compare(section_.size() - 2, 2, "\r\n") != 0) {
      fail("a section that does not end its last line");
    }
    open_ = false;
  }

  bool open() const { return open_; }

 private:
  std::string textFile_;
  std::string section_;
  bool open_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzzing::FuzzFolder folder;
  static const std::string wadPath = folder.root() + "/FUZZ.WAD";
  if (size < 4) return 0;
  Choice choice = choiceOf(data);
  // Listed or typed: a damaged WAD takes another path after its line.
  wad::WadChoice wad{wadPath, "FUZZ.WAD", folder.root(), (data[0] & 0x80) != 0};
  std::string bytes(reinterpret_cast<const char*>(data + 4), size - 4);
  if (data[1] / 3 % 4 == 3) {  // not at 0, the byte most inputs hold there
    std::ofstream(wadPath, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  } else {
    wad.source = platform::makeMemorySource(std::move(bytes));
  }

  fuzzing::FuzzConsole console({}, true);
  SectionCheck sections("REPORT.TXT");
  {
    console::Dialogue dialogue(console);
    platform::ReportWriter writer(sections);
    census::ThingCensus things;
    census::LineCensus lines;
    wad::LumpHandlers handlers;
    switch (choice.program) {
      case Program::census:
        handlers = census::censusHandlers(dialogue, writer, "REPORT.TXT", choice.options, things, lines);
        break;
      case Program::viewer:
        handlers = viewer::viewerHandlers(dialogue, choice.pace, choice.options, things, lines);
        break;
      case Program::exporter:
        handlers = exporter::exportHandlers(dialogue, writer, "REPORT.TXT");
        break;
    }
    wad::WadReader reader;
    wad::WadContext context;
    try {
      console::examineWad(dialogue, reader, context, wad, handlers);
    } catch (const platform::FatalError&) {
      fail("examining a WAD ended the program");
    }
  }
  if (sections.open()) fail("a section was left open");
  checkScreen(console.shown);
  return 0;
}
