/*
 * Blocks four signals for the calling thread and, on destruction, restores the mask it had before,
 * so holds can nest.
 */
#include "writing/signal_hold.h"

#include <pthread.h>

#include <initializer_list>

namespace writing {

SignalHold::SignalHold() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalHold::~SignalHold() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace writing
