/*
 * Words file errors as exceptions for callers to throw; the errno overload only looks up the
 * reason.
 */
#include "platform/errors.h"

#include <cstring>

#include "text/name_cut.h"
#include "text/screen_text.h"

namespace platform {

FatalError fileError(const std::string& verb, const std::string& name, int error) {
  return fileError(verb, name, std::string(std::strerror(error)));
}

FatalError fileError(const std::string& verb, const std::string& name, const std::string& reason) {
  // Verb and reason go in as given; only the name is filtered.
  return FatalError("cannot " + verb + " " + text::screenSafe(text::cutName(name)) + ": " + reason);
}

}  // namespace platform
