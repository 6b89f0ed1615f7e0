#pragma once

#include <string>
#include <string_view>

#include "census/examination_options.h"
#include "census/thing_catalogue.h"
#include "pictures/canvas.h"

namespace pictures {

// Text from a file made fit to draw: printable ASCII kept, every other byte "?".
std::string printableText(std::string_view text);

// "Cooperative - Fighter, Cleric (own class Cleric)".
std::string optionsText(const census::ExaminationOptions& options);
// "Skill 1: SQUIRE and KNIGHT, ALTAR BOY and ACOLYTE", the names of the chosen classes.
std::string skillText(const census::ExaminationOptions& options, int group);
// The font of every text of a picture, SVG and PNG alike: a family on
// every desktop first, the generic family last.
inline constexpr std::string_view kFontFamily = "DejaVu Sans, Verdana, Arial, sans-serif";
double fontSize(TextRole role);
bool isBold(TextRole role);
// How wide the text is drawn, in pixels, on the wide side: the widest
// advance of the fonts above for each kind of character, and a tenth more,
// so that boxes laid out on it hold the text in any of them.
double textWidth(std::string_view text, TextRole role);

// "Starts", "Monsters", "Ammunition", "Other", "Items", "Keys".
std::string_view rowName(census::CatalogueRow row);

// Text made safe inside HTML and SVG, also in attribute values; bytes that
// are not printable ASCII become "?", since the files say nothing of their
// encoding.
std::string htmlEscaped(std::string_view text);

}  // namespace pictures
