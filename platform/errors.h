#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown to end a program normally: "QUIT", a final "no", or the end of input.
// Caught only by the program's main, which then exits with status 0.
struct ProgramEnd {};

// A file that cannot be opened, read or written. The program ends with this
// message on standard error and exit status 1.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "cannot open NAME: reason" with the system's reason for errno value `error`;
// the name is cut and made safe for a terminal.
FatalError fileError(const std::string& verb, const std::string& name, int error);
// The same with a reason of the program's own.
FatalError fileError(const std::string& verb, const std::string& name, const std::string& reason);

}  // namespace platform
