#pragma once

#include <signal.h>

namespace writing {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT held off while something must be
// written whole (a report section, a picture's rename). One sent meanwhile
// takes effect when the hold ends, after the write. SIGKILL cannot be held.
class SignalHold {
 public:
  SignalHold();
  SignalHold(const SignalHold&) = delete;
  SignalHold& operator=(const SignalHold&) = delete;
  ~SignalHold();

 private:
  sigset_t previous_;
};

}  // namespace writing
