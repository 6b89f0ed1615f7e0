// Tries the pictures on WADs before the census's command line can:
//   make_pictures [--png] [--mode S|C|D] [--classes F|C|M|FC|CM|FM|FCM] [--own F|C|M] [--skill 1-7] DIR WAD...
// Writes one picture per map and skill group into DIR, and DIR/index.html.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/wad_pictures.h"
#include "wadtools/name_checks.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: make_pictures [--png] [--mode S|C|D] [--classes F|C|M|FC|CM|FM|FCM] [--own F|C|M] "
               "[--skill 1-7] DIR WAD...\n");
  return 2;
}

// The position in the list is the option's number, so the order of the names matters. An unknown
// name gives -1, which the callers answer with the usage text.
int indexIn(std::string_view value, std::initializer_list<std::string_view> names) {
  int index = 0;
  for (std::string_view name : names) {
    if (value == name) return index;
    ++index;
  }
  return -1;
}

}  // namespace

// Reads all arguments first, then draws the WADs one by one into a single book and writes its
// index last. Returns 2 for bad arguments, 1 when a WAD or the whole run failed, else 0.
int main(int argc, char** argv) {
  census::ExaminationOptions options;
  options.skillChoice = 7;
  pictures::PictureFormat format = pictures::PictureFormat::svg;
  bool ownGiven = false;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Advances `i`, so the value is not read again as an argument. At the end of the line it
    // yields an empty view, which the option checks refuse.
    auto value = [&]() -> std::string_view { return i + 1 < argc ? std::string_view(argv[++i]) : std::string_view(); };
    if (arg == "--png") {
      format = pictures::PictureFormat::png;
    } else if (arg == "--mode") {
      options.playerMode = indexIn(value(), {"S", "C", "D"});
      if (options.playerMode < 0) return usage();
    } else if (arg == "--classes") {
      // The single classes come first, in the same order as for --own: below 3 means one class, 3
      // and up several.
      options.classChoice = indexIn(value(), {"F", "C", "M", "FC", "CM", "FM", "FCM"});
      if (options.classChoice < 0) return usage();
    } else if (arg == "--own") {
      options.myClass = indexIn(value(), {"F", "C", "M"});
      if (options.myClass < 0) return usage();
      ownGiven = true;
    } else if (arg == "--skill") {
      // atoi gives 0 for text that does not start with a number, and the range check then refuses
      // it.
      int skill = std::atoi(std::string(value()).c_str());
      if (skill < 1 || skill > 7) return usage();
      options.skillChoice = static_cast<int16_t>(skill);
    } else if (arg.starts_with("--")) {
      return usage();
    } else {
      operands.emplace_back(arg);
    }
  }
  if (operands.size() < 2) return usage();
  // Checked after the loop because --mode may follow --classes.
  if (options.classChoice >= 3 && options.playerMode == 0) {
    std::fprintf(stderr, "make_pictures: several classes only in cooperative or deathmatch mode\n");
    return 2;
  }
  // A single class is also the player's own unless --own was given: "--classes M" sets both to 2.
  if (!ownGiven && options.classChoice < 3) options.myClass = options.classChoice;
  try {
    pictures::PictureBook book(operands[0], format, options);
    int status = 0;
    for (size_t i = 1; i < operands.size(); ++i) {
      pictures::WadPictures done = book.addWad(operands[i], wadtools::wadBaseName(operands[i]));
      // A WAD that fails is reported and the next one still gets its turn. The index is written
      // either way, but the exit status stays 1.
      if (done.outcome != pictures::WadPictures::Outcome::walked) {
        std::fprintf(stderr, "make_pictures: %s: %s\n", operands[i].c_str(), done.problem.c_str());
        status = 1;
      }
    }
    book.writeIndex();
    std::printf("%zu pictures in %s\n", book.entries().size(), operands[0].c_str());
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_pictures: %s\n", e.what());
    return 1;
  }
}
