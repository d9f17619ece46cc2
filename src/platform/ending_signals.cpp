/*
 * Blocks the four signals while an object lives and then puts back the mask it found, so of nested
 * objects only the outermost lets the signals through again.
 */
#include "platform/ending_signals.h"

#include <csignal>
#include <cstring>

namespace plat {

static_assert(sizeof(sigset_t) <= sizeof(unsigned long long[16]));

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int sig : signals) sigaddset(&held, sig);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &held, &before);
  std::memcpy(before_, &before, sizeof before);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigset_t before;
  std::memcpy(&before, before_, sizeof before);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace plat
