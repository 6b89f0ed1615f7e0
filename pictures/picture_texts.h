#pragma once

#include <string>
#include <string_view>

#include "census/examination_options.h"
#include "census/thing_catalogue.h"

namespace pictures {

// Text from a file made fit to draw: printable ASCII kept, every other byte "?".
std::string printableText(std::string_view text);

// "Cooperative - Fighter, Cleric (own class Cleric)".
std::string optionsText(const census::ExaminationOptions& options);
// "Skill 1: SQUIRE and KNIGHT, ALTAR BOY and ACOLYTE", the names of the chosen classes.
std::string skillText(const census::ExaminationOptions& options, int group);
// "Starts", "Monsters", "Ammunition", "Other", "Items", "Keys".
std::string_view rowName(census::CatalogueRow row);

}  // namespace pictures
