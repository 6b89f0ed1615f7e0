#pragma once

#include <string>

// Pieces of MAPSCOUT's screen as they read off a terminal: each answer echoed
// after its prompt, a form feed for a cleared screen, a BEL for a tone.
namespace mapscout_screens {

inline const std::string kBanner =
    "Hexen version of MAPSCOUT\n"
    "\n";
// The cleared screen and banner block of a run's first pass (no WAD path yet).
inline const std::string kFirstBanner = "\f" + kBanner + "\n\n";

inline const std::string kWadPrompt = "WAD File to be examined (.WAD): ? ";
inline const std::string kModePrompt = "Player Mode (S)ingle, (C)ooperative, or (D)eathmatch (S/C/D)? ";
inline const std::string kClassList =
    "Player Types\n"
    "(F)ighter - Baratus\n"
    "(C)leric - Parias\n"
    "(M)age - Daedolon\n";
inline const std::string kClassPrompt = "Player Type (F/C/M/FC/CM/FM/FCM)? ";
inline const std::string kOwnClassPrompt = "MY TYPE IS (F/C/M)? ";
inline const std::string kCombinations =
    " 4) 1 AND 2\n"
    " 5) 2 AND 3\n"
    " 6) 1 AND 3\n"
    " 7) ALL (1, 2 and 3)\n";
inline const std::string kFighterMenu =
    "Skill level(s) to examine\n"
    " 1) SQUIRE and KNIGHT\n"
    " 2) WARRIOR\n"
    " 3) BERSERKER and TITAN\n" +
    kCombinations;
inline const std::string kSkillPrompt = "TYPE A NUMBER (1 to 7)? ";
inline const std::string kPacePrompt = "DO YOU WISH TO USE (S)LOW, (M)EDIUM OR (F)AST VIEW (S/M/F)? ";
inline const std::string kPause = "<enter>? ";
inline const std::string kAnotherFile = "\f\n\n\nDO YOU WISH TO VIEW ANOTHER FILE? (Y/N)? ";
inline const std::string kMissing =
    "\a"
    "MISSPELLED OR MISSING FILE\n"
    "PRESS <enter> TO REDO FROM THE BEGINNING? ";

// The heading and values lines of the four counted rows, all counts 0.
inline const std::string kMonsterHeadings =
    "MONSTERS\n"
    " ETT AFR GCS BCS STK STL WEN CEN SLG REV RVB BSH WYV HRS ZED TRA MEN KRX SPK\n";
inline const std::string kAmmoHeadings =
    "AMMO\n"
    " AXE HAM QIA QIB QIC STF FIS WRA WRB WRC FRS AOD BLA BLB BLC BMN GMN CMN KOM\n";
inline const std::string kOtherHeadings =
    "OTHER\n"
    " CRV QFL MYU INC MSA PLH FSH AMU BRC PRK TCH CAO WOW ICO BOS BAN REP FLH DKS\n";
inline const std::string kItemHeadings =
    "ITEMS\n"
    " YR HD RP E1 S1 DC LO E2 S2 SO HB SW FM GS HR SG C1 C2 C3 C4 XMR\n";
inline const std::string kZeroWideRow =
    " 0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n";
inline const std::string kZeroItemRow = " 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n";
inline const std::string kNoStarts = "COOP STARTS: 1:  0  2:  0  3:  0  4:  0  DEATHMATCH STARTS  0 \n";

// A pass from its cleared screen to the pace answer: WAD `wad`, single
// player, fighter, skill `skill`, pace `pace`.
inline std::string singleFighterOpening(const std::string& banner, const std::string& wad, const std::string& skill,
                                        const std::string& pace) {
  return banner + kWadPrompt + wad + "\n" + "\n" + kModePrompt + "s\n" + "\n" + kClassList + kClassPrompt + "f\n" +
         "\n" + kFighterMenu + kSkillPrompt + skill + "\n" + "\n" + kPacePrompt + pace + "\n";
}

}  // namespace mapscout_screens
