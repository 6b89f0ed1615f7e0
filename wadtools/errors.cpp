/*
 * Builds FatalError texts of the form "cannot VERB NAME: REASON", with an errno value turned into
 * its reason and the name cut, then made screen-safe.
 */
#include "wadtools/errors.h"

#include <cstring>

#include "wadtools/console.h"
#include "wadtools/name_cut.h"

namespace wadtools {

FatalError fileError(const std::string& verb, const std::string& name, int error) {
  return fileError(verb, name, std::string(std::strerror(error)));
}

FatalError fileError(const std::string& verb, const std::string& name, const std::string& reason) {
  return FatalError("cannot " + verb + " " + screenSafe(cutName(name)) + ": " + reason);
}

}  // namespace wadtools
