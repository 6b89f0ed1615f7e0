#include "wadtools/errors.h"

#include <cstring>

namespace wadtools {

FatalError fileError(const std::string& verb, const std::string& name, int error) {
  return FatalError("cannot " + verb + " " + name + ": " + std::strerror(error));
}

}  // namespace wadtools
