#pragma once

#include <string>

// Pieces of the programs' screens, each written here once for every test that
// shows it. As they read off a terminal: each answer echoed after its prompt,
// a form feed for a cleared screen, a BEL for a tone.
namespace screens {

// The questions of MAPCENSUS and LUMPSIFT.
inline const std::string kTextPrompt = "FILE NAME OF TEXT FILE TO BE GENERATED (.TXT): ? ";
inline const std::string kSourcePrompt = "DO YOU WISH TO USE A DIRECTORY FILE (Y/N)? ";
inline const std::string kListingPrompt = "NAME OF DIR /W > *.* FILE? ";
inline const std::string kWadPrompt = "File to be examined (.WAD): ? ";
inline const std::string kAnotherFilePrompt = "DO YOU WANT TO PROCESS ANOTHER FILE? (Y/N)";
inline const std::string kAnotherFile = "\f\n\n\n" + kAnotherFilePrompt + "? ";

// The cleared screen and banner block of a MAPCENSUS or LUMPSIFT pass, with
// the text-file and WAD names of the pass before.
inline std::string passBanner(const std::string& banner, const std::string& textFile = "",
                              const std::string& wad = "") {
  return "\f" + banner + "\n\n" + textFile + "\n" + wad + "\n\n";
}
inline const std::string kCensusBanner = "Hexen version of MAPCENSUS";
inline const std::string kSiftBanner = "LUMPSIFT for Hexen";

// The option questions of MAPCENSUS and MAPSCOUT.
inline const std::string kModePrompt = "Player Mode (S)ingle, (C)ooperative, or (D)eathmatch (S/C/D)? ";
inline const std::string kClassList =
    "Player Types\n"
    "(F)ighter - Baratus\n"
    "(C)leric - Parias\n"
    "(M)age - Daedolon\n";
inline const std::string kClassPrompt = "Player Type (F/C/M/FC/CM/FM/FCM)? ";
inline const std::string kOwnClassPrompt = "MY TYPE IS (F/C/M)? ";
inline const std::string kSkillMenuTitle = "Skill level(s) to examine\n";
inline const std::string kCombinations =
    " 4) 1 AND 2\n"
    " 5) 2 AND 3\n"
    " 6) 1 AND 3\n"
    " 7) ALL (1, 2 and 3)\n";
inline const std::string kFighterMenu =
    kSkillMenuTitle + " 1) SQUIRE and KNIGHT\n 2) WARRIOR\n 3) BERSERKER and TITAN\n" + kCombinations;
inline const std::string kSkillPrompt = "TYPE A NUMBER (1 to 7)? ";

// The slot headings of the four counted rows, without a line end.
inline const std::string kMonsterHeading =
    " ETT AFR GCS BCS STK STL WEN CEN SLG REV RVB BSH WYV HRS ZED TRA MEN KRX SPK";
inline const std::string kAmmoHeading = " AXE HAM QIA QIB QIC STF FIS WRA WRB WRC FRS AOD BLA BLB BLC BMN GMN CMN KOM";
inline const std::string kOtherHeading = " CRV QFL MYU INC MSA PLH FSH AMU BRC PRK TCH CAO WOW ICO BOS BAN REP FLH DKS";
inline const std::string kItemHeading = " YR HD RP E1 S1 DC LO E2 S2 SO HB SW FM GS HR SG C1 C2 C3 C4 XMR";

// The worked example of one map's things, for a cooperative fighter or cleric
// playing the cleric at skill 1: four player starts, 12 ETT, 3 AFR, 2 CRV,
// an MSA, a YR and the S key. Its block in the report and on the screen.
inline const std::string kWorkedExampleFileBlock =
    "% $ MYMAPS.WAD\r\n"
    " MAP01\r\n"
    "SKILL: SQUIRE and KNIGHT, ALTAR BOY and ACOLYTE\r\n"
    "COOP STARTS:  1:  1   2:  1   3:  1   4:  1   DEATHMATCH STARTS:  0  \r\n"
    "MONSTERS\r\n" +
    kMonsterHeading + " \r\n" +
    " 12  3   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  \r\n"
    "AMMO\r\n" +
    kAmmoHeading + " \r\n" +
    " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  \r\n"
    "OTHER\r\n" +
    kOtherHeading + " \r\n" +
    " 2   0   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0  \r\n"
    "ITEMS\r\n" +
    kItemHeading + "\r\n" +
    " 1  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  \r\n"
    "KEYS : S\r\n"
    "HEALTH IN % =  20        ARMOR #  2     \r\n";
inline const std::string kWorkedExampleScreenBlock =
    "% $ MYMAPS.WAD\n"
    "MAP01\n"
    "SKILL:  SQUIRE and KNIGHT\n"
    "SKILL:  ALTAR BOY and ACOLYTE\n"
    "STARTS\n"
    " COOP STARTS: 1:  1  2:  1  3:  1  4:  1  DEATHMATCH STARTS :  0 \n"
    "MONSTERS\n" +
    kMonsterHeading + "\n" +
    " 12  3   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
    "AMMO\n" +
    kAmmoHeading + "\n" +
    " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
    "OTHER\n" +
    kOtherHeading + "\n" +
    " 2   0   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
    "ITEMS\n" +
    kItemHeading + "\n" +
    " 1  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n"
    "KEYS: S\n";

// MAPSCOUT's own screens.
inline const std::string kScoutBanner =
    "Hexen version of MAPSCOUT\n"
    "\n";
// The cleared screen and banner block of a run's first pass (no WAD path yet).
inline const std::string kScoutFirstBanner = "\f" + kScoutBanner + "\n\n";
inline const std::string kScoutWadPrompt = "WAD File to be examined (.WAD): ? ";
inline const std::string kPacePrompt = "DO YOU WISH TO USE (S)LOW, (M)EDIUM OR (F)AST VIEW (S/M/F)? ";
inline const std::string kPause = "<enter>? ";
inline const std::string kViewAnotherFile = "\f\n\n\nDO YOU WISH TO VIEW ANOTHER FILE? (Y/N)? ";
inline const std::string kScoutMissing =
    "\a"
    "MISSPELLED OR MISSING FILE\n"
    "PRESS <enter> TO REDO FROM THE BEGINNING? ";
// A counted row's name and heading line on a map page.
inline const std::string kPageMonsters = "MONSTERS\n" + kMonsterHeading + "\n";
inline const std::string kPageAmmo = "AMMO\n" + kAmmoHeading + "\n";
inline const std::string kPageOther = "OTHER\n" + kOtherHeading + "\n";
inline const std::string kPageItems = "ITEMS\n" + kItemHeading + "\n";
inline const std::string kZeroWideRow =
    " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n";
inline const std::string kZeroItemRow = " 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n";
inline const std::string kNoStarts = "COOP STARTS: 1:  0  2:  0  3:  0  4:  0  DEATHMATCH STARTS  0 \n";

// A MAPSCOUT pass from its cleared screen to the pace answer: WAD `wad`,
// single player, fighter, skill `skill`, pace `pace`.
inline std::string singleFighterOpening(const std::string& banner, const std::string& wad, const std::string& skill,
                                        const std::string& pace) {
  return banner + kScoutWadPrompt + wad + "\n" + "\n" + kModePrompt + "s\n" + "\n" + kClassList + kClassPrompt +
         "f\n" + "\n" + kFighterMenu + kSkillPrompt + skill + "\n" + "\n" + kPacePrompt + pace + "\n";
}

// LUMPSIFT's first pass from the start up to the contains line of a typed WAD.
inline std::string typedWadOpening(const std::string& textFile, const std::string& wad) {
  return passBanner(kSiftBanner) + kTextPrompt + textFile + "\n" + "\n" + kSourcePrompt + "n\n" + "\n" + kWadPrompt +
         wad + "\n" + "\n";
}

// LUMPSIFT's copy of one MAPINFO lump in its text file: the WAD's name, two
// empty lines, the lump's bytes unchanged, four line ends.
inline std::string mapInfoCopy(const std::string& wad, const std::string& bytes) {
  return wad + "\r\n\r\n\r\n" + bytes + "\r\n\r\n\r\n\r\n";
}

}  // namespace screens
