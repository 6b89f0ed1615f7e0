#include "viewer/viewer_flow.h"
#include "wadtools/dialogue.h"
#include "wadtools/program_main.h"

int main(int argc, char** argv) {
  const wadtools::ProgramInfo info{
      "MAPSCOUT",
      "Hexen version of MAPSCOUT: shows, one WAD at a time, what a player of the chosen\n"
      "mode, classes and skills meets on every map, with the map's exits, doors, movers\n"
      "and REJECT size, paced slow (every directory entry listed), medium or fast.",
      "the WAD, the player mode, classes and skill levels, then the pace; Enter goes\n"
      "on at each <enter> pause. It writes no file. SAME at the WAD question stands\n"
      "for the WAD of the last pass; QUIT ends the program at most questions and\n"
      "pauses."};
  return wadtools::programMain(argc, argv, info,
                               [](wadtools::Dialogue& dialogue) { viewer::ViewerFlow::run(dialogue); });
}
