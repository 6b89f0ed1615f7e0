/*
 * Turns options, skill groups and catalogue rows into the words shown with pictures, gives text
 * its size and estimated width, and makes text fit for HTML. The functions keep no state. Widths
 * build on fontSize, so a changed size carries through to them, and htmlEscaped passes its text
 * through printableText first.
 */
#include "pictures/picture_texts.h"

#include <array>
#include <span>

#include "census/census_screen.h"

namespace pictures {

namespace {

constexpr std::array<std::string_view, 3> kModeNames = {"Single player", "Cooperative", "Deathmatch"};
constexpr std::array<std::string_view, 3> kClassNames = {"Fighter", "Cleric", "Mage"};
constexpr std::array<std::string_view, 6> kRowNames = {"Starts", "Monsters", "Ammunition", "Other", "Items", "Keys"};

// An index outside the table, negative ones included, gives "?" instead of reading past it.
std::string_view nameIn(std::span<const std::string_view> names, int index) {
  return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : "?";
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return shown;
}

// With all three classes included, the result reads like "Cooperative - Fighter, Cleric, Mage (own
// class Cleric)".
std::string optionsText(const census::ExaminationOptions& options) {
  std::string text(nameIn(kModeNames, options.playerMode));
  text += " - ";
  std::string classes;
  for (int playerClass = 0; playerClass < 3; ++playerClass) {
    if (!census::includesClass(options.classChoice, playerClass)) continue;
    if (!classes.empty()) classes += ", ";
    classes += nameIn(kClassNames, playerClass);
  }
  text += classes;
  // The own class weighs the armor; with one class it is that class.
  if (options.classChoice >= 3) text += " (own class " + std::string(nameIn(kClassNames, options.myClass)) + ")";
  return text;
}

std::string skillText(const census::ExaminationOptions& options, int group) {
  return "Skill " + std::to_string(group) + ": " + census::skillNames(group, options.classChoice);
}

double fontSize(TextRole role) {
  switch (role) {
    case TextRole::title:
      return 20;
    case TextRole::keyLetter:
      return 14;
    case TextRole::subtitle:
    case TextRole::note:
      return 13.5;
    case TextRole::label:
      return 9;
    case TextRole::mark:
      return 8;
    case TextRole::scale:
      return 12;
  }
  // Reached only by a value outside the cases above.
  return 13.5;
}

bool isBold(TextRole role) { return role == TextRole::title || role == TextRole::keyLetter || role == TextRole::mark; }

// An estimate from character classes, without asking a font, and blind to bold. "Imp" as a label
// is 0.4 + 1.1 + 0.74 = 2.24 ems, times 9 and the 1.1 margin: about 22.2 pixels.
double textWidth(std::string_view text, TextRole role) {
  double ems = 0;
  for (char c : text) {
    if (c == 'W' || c == 'M' || c == 'm' || c == 'w') {
      ems += 1.1;
    } else if (c >= 'A' && c <= 'Z') {
      ems += 0.86;
    } else if (c == 'i' || c == 'j' || c == 'l' || c == 'I' || c == '.' || c == ',' || c == ':' || c == '\'') {
      ems += 0.4;
    } else if (c == ' ') {
      ems += 0.4;
    } else {
      ems += 0.74;
    }
  }
  return ems * fontSize(role) * 1.1;
}

std::string_view rowName(census::CatalogueRow row) { return kRowNames[static_cast<size_t>(row)]; }

std::string htmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the source text, so the "&" of an entity just written is not escaped again.
  for (char c : printableText(text)) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace pictures
