#include "platform/fatal_signals.h"

#include <atomic>
#include <csignal>

namespace plat {
namespace {

constexpr int kSlots = 8;
struct Slot {
  std::atomic<FatalRestore> restore{nullptr};
  std::atomic<void*> context{nullptr};
};
Slot slots[kSlots];
std::atomic<bool> installed{false};

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                            SIGBUS, SIGFPE,  SIGILL, SIGABRT};

void OnSignal(int sig) {
  for (int i = kSlots - 1; i >= 0; --i) {
    FatalRestore restore = slots[i].restore.exchange(nullptr);
    if (restore) restore(slots[i].context.load());
  }
  // The handler was installed to reset itself: this raise ends the program the usual way once
  // the handler returns (the signal is blocked until then).
  raise(sig);
}

void InstallHandlers() {
  if (installed.exchange(true)) return;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : kSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    // A signal the parent told us to ignore stays ignored (a door started with nohup).
    if (old.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

int AddFatalRestore(FatalRestore restore, void* context) {
  InstallHandlers();
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].restore.load() == nullptr) {
      slots[i].context.store(context);
      slots[i].restore.store(restore);
      return i;
    }
  }
  return -1;
}

void RemoveFatalRestore(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].restore.store(nullptr);
  slots[slot].context.store(nullptr);
}

}  // namespace plat
