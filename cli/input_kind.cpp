#include "cli/input_kind.h"

#include "wadtools/name_checks.h"

namespace cli {

InputKind inputKindOf(std::string_view name) {
  std::string base = wadtools::wadBaseName(name);
  return base.ends_with(".WAD") ? InputKind::wad : InputKind::unknown;
}

}  // namespace cli
