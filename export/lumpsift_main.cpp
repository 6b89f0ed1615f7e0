/*
 * Gives programMain a callback that fills a PassProgram and starts it with runPasses; its handlers
 * factory ties a text file name to the copying of MAPINFO lumps.
 */
#include "export/copy_map_info.h"
#include "wadtools/pass_flow.h"
#include "wadtools/program_main.h"
#include "wadtools/wad_examination.h"

int main(int argc, char** argv) {
  const wadtools::ProgramInfo info{
      "LUMPSIFT",
      "LUMPSIFT for Hexen: copies the MAPINFO lumps of one WAD, or of every WAD\n"
      "named in a saved DIR /W listing, into a text file, each under its WAD's name."};
  return wadtools::programMain(argc, argv, info, [](wadtools::Dialogue& dialogue) {
    // Declared outside the factory because the handlers still refer to it after the factory
    // returns.
    wadtools::ReportWriter writer;
    wadtools::PassProgram program;
    program.banner = "LUMPSIFT for Hexen";
    program.beforeFirstWad = [](wadtools::Dialogue& d, bool) { d.say(""); };
    program.handlers = [&dialogue, &writer](const std::string& textFile) {
      wadtools::LumpHandlers handlers;
      // The name is copied, since the string behind the parameter may be gone before the handler
      // runs.
      handlers.onMapInfo = [&dialogue, &writer, textFile](wadtools::WadReader& reader, wadtools::WadContext& context) {
        lumpsift::copyMapInfo(dialogue, reader, context, writer, textFile);
      };
      handlers.afterEntry = [&dialogue](wadtools::WadReader&, wadtools::WadContext& context) {
        wadtools::showEntryName(dialogue, context.entry);
      };
      return handlers;
    };
    wadtools::runPasses(dialogue, program);
  });
}
