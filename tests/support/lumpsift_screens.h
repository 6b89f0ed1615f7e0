#pragma once

#include <string>

// Pieces of LUMPSIFT's screen as they read off a terminal: each answer echoed
// after its prompt, a form feed for a cleared screen, a BEL for a tone.
namespace lumpsift_screens {

// The cleared screen and the banner block of a run's first pass (both names empty).
inline const std::string kFirstBanner =
    "\f"
    "LUMPSIFT for Hexen\n"
    "\n"
    "\n"
    "\n"
    "\n";

inline const std::string kTextPrompt = "FILE NAME OF TEXT FILE TO BE GENERATED (.TXT): ? ";
inline const std::string kSourcePrompt = "DO YOU WISH TO USE A DIRECTORY FILE (Y/N)? ";
inline const std::string kListingPrompt = "NAME OF DIR /W > *.* FILE? ";
inline const std::string kWadPrompt = "File to be examined (.WAD): ? ";
inline const std::string kAnotherFile = "\f\n\n\nDO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)? ";

// The first pass from the start up to the contains line of a typed WAD.
inline std::string typedWadOpening(const std::string& textFile, const std::string& wad) {
  return kFirstBanner + kTextPrompt + textFile + "\n" + "\n" + kSourcePrompt + "n\n" + "\n" + kWadPrompt + wad + "\n" +
         "\n";
}

}  // namespace lumpsift_screens
