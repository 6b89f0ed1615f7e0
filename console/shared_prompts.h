#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/dialogue.h"
#include "console/pass_names.h"
#include "wad/wad_choice.h"

namespace console {

// The text-file question of MAPCENSUS and LUMPSIFT, with its banner block.
std::string askTextFileName(Dialogue& dialogue, PassNames& names, std::string_view banner);
// The WAD question of MAPCENSUS and LUMPSIFT.
wad::WadChoice askWadName(Dialogue& dialogue, PassNames& names);
// SAME, QUIT and the ".WAD" check of every WAD question: the choice, or
// nothing after the refusal is shown.
std::optional<wad::WadChoice> takeWadAnswer(Dialogue& dialogue, PassNames& names, std::string answer);

// Yes or no; "QUIT" ends the program when allowed, else it is refused.
// `beforeEachAsk` runs before every ask, refused ones included.
bool askYesNo(Dialogue& dialogue, std::string_view prompt, bool quitAllowed,
              const std::function<void()>& beforeEachAsk = {});

// The another-file question: names remembered, and a cleared screen with three
// empty lines before every ask. "QUIT" is refused here.
bool askAnotherFile(Dialogue& dialogue, PassNames& names, std::string_view prompt);

}  // namespace console
