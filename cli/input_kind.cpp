/*
 * Classifies an input by the ending of its name alone, without opening it; other endings give
 * unknown.
 */
#include "cli/input_kind.h"

#include "text/name_checks.h"

namespace cli {

InputKind inputKindOf(std::string_view name) {
  std::string base = text::wadBaseName(name);
  if (base.ends_with(".WAD")) return InputKind::wad;
  if (base.ends_with(".PK3") || base.ends_with(".ZIP")) return InputKind::archive;
  return InputKind::unknown;
}

}  // namespace cli
