#include "platform/platform.h"

#include <algorithm>

#include "platform/dos/errors.h"

#include <stdexcept>

namespace plat {
namespace {
Platform* installed = nullptr;
}

Platform& Pc() {
  if (!installed)
    throw std::logic_error(
        "no platform is installed: a program runs on the real PC that main() makes, a test on "
        "a SimPlatform it makes first");
  return *installed;
}

void InstallPlatform(Platform* platform) {
  // Installing the current head again would make previous_ point at itself, and the destructor's
  // walk could run for ever.
  if (!platform || platform == installed) return;
  platform->previous_ = installed;
  installed = platform;
}

Platform::Platform(std::unique_ptr<Keyboard> keyboard, std::unique_ptr<Clock> clock)
    : keyboard_(std::move(keyboard)), clock_(std::move(clock)) {
  if (!keyboard_) keyboard_ = std::make_unique<NoKeyboard>();
}

Platform::~Platform() {
  // The platform installed before this one is in use again; one that ends out of turn is taken
  // out of the chain, so that nothing is left pointing at it.
  if (installed == this) {
    installed = previous_;
    return;
  }
  // With third, second, first in the chain, ending second links third to first.
  for (Platform* p = installed; p; p = p->previous_) {
    if (p->previous_ == this) {
      p->previous_ = previous_;
      return;
    }
  }
}

Link& Platform::Fossil(int port) {
  if (link_ && port >= 0) return sysopHungUp_ ? hungUp_ : *link_;
  return noLink_;
}

void Platform::AttachLink(std::unique_ptr<Link> link) {
  link_ = std::move(link);
  // A new link's loss of carrier must be reported afresh.
  hangUpSeen_ = false;
}

bool Platform::HangUpUnseen() {
  if (hangUpSeen_ || !link_ || (link_->Carrier() && !sysopHungUp_)) return false;
  hangUpSeen_ = true;
  return true;
}

void Platform::HangUpBySysop() {
  if (!link_ || sysopHungUp_) return;
  link_->PurgeOutput();
  link_->Disconnect();
  sysopHungUp_ = true;
}

int Platform::IdleTimeoutMs(int maxMs) {
  int64_t wait = maxMs >= 0 ? maxMs : kNoDeadline;
  // A moment already past gives 0. With maxMs 5000, a moment 1200 ms ahead and a recheck of 250
  // ms, the result is 250.
  if (wakeBy_ != kNoDeadline)
    wait = std::min(wait, std::max<int64_t>(wakeBy_ - clock_->MonotonicMs(), 0));
  if (link_ && link_->RecheckMs() >= 0) wait = std::min<int64_t>(wait, link_->RecheckMs());
  // Tested before the clamp, which would turn "no limit" into a finite INT32_MAX.
  if (wait == kNoDeadline) return -1;
  return static_cast<int>(std::min<int64_t>(wait, INT32_MAX));
}

void Platform::Delay(int ms) {
  Flush();
  if (ms > 0) clock_->Sleep(ms);
}

void Platform::Flush() {
  if (link_) link_->Flush();
}

uint8_t Platform::ReadKey() {
  while (!keyboard_->KeyPressed()) {
    // Asked only when no key waits, so keys already typed are still delivered.
    if (keyboard_->Gone())
      throw ProgramExit{1,
                        "No keyboard to read a key from: this program must be run on a terminal."};
    Idle();
  }
  return keyboard_->TakeKey();
}

int Platform::Random(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

void Platform::RestoreMachine() {
  if (link_) {
    link_->Flush();
    link_->Close();
  }
}

void Platform::LockWaitStep(int ms) {
  const int64_t due = clock().MonotonicMs() + ms;
  Idle(ms);
  if (const int64_t left = due - clock().MonotonicMs(); left > 0) Delay(static_cast<int>(left));
}

}  // namespace plat
