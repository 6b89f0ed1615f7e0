// Writes the UDMF form of a WAD's binary Hexen maps: udmf_convert IN.WAD OUT.WAD

#include <cstdio>
#include <exception>

#include "tools/udmf_conversion.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: udmf_convert IN.WAD OUT.WAD\n");
    return 2;
  }
  try {
    wadbuilder::convertWadFile(argv[1], argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "udmf_convert: %s\n", failure.what());
    return 1;
  }
  return 0;
}
