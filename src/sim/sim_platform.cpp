/*
 * Assembles the simulated PC and turns the program's waits into jumps of virtual time. Idle() and
 * Delay() also pump the keyboard and link scripts, so a waiting program receives its scripted
 * input; Idle() leaves the clock alone when input is ready.
 */
#include "sim/sim_platform.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <thread>

namespace sim {

SimPlatform::SimPlatform() : plat::Platform(nullptr, nullptr) {
  auto clock = std::make_unique<SimClock>();
  // The plain pointer is kept before ownership moves to the base class, to reach the simulator's
  // own methods.
  simClock_ = clock.get();
  clock_ = std::move(clock);
  auto keyboard = std::make_unique<SimKeyboard>();
  simKeyboard_ = keyboard.get();
  keyboard_ = std::move(keyboard);
  InstallPlatform(this);
}

SimPlatform::~SimPlatform() = default;

SimLink& SimPlatform::simLink() {
  if (!simLink_) {
    auto link = std::make_unique<SimLink>();
    simLink_ = link.get();
    AttachLink(std::move(link));
  }
  return *simLink_;
}

void SimPlatform::Pump() {
  simKeyboard_->Pump(screen_);
  if (simLink_) simLink_->Pump();
}

void SimPlatform::Idle(int maxMs) {
  ++idleCalls_;
  Pump();
  bool ready = simKeyboard_->KeyPressed() || (simLink_ && simLink_->DataReady());
  const int timeoutMs = IdleTimeoutMs(maxMs);
  IdleDone();
  // At least 1 ms passes even for a timeout of 0; otherwise a program polling without input would
  // never reach the time limit below.
  if (!ready) simClock_->Advance(timeoutMs < 0 ? 1000 : std::max(timeoutMs, 1));
  if (simClock_->MonotonicMs() > limitMs_)
    throw std::runtime_error("simulated PC: the program waited past the test's time limit");
}

void SimPlatform::LockWaitStep(int ms) {
  plat::Platform::LockWaitStep(ms);
  if (!instantLockWaits_) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SimPlatform::Delay(int ms) {
  simClock_->Advance(ms);
  Pump();
}

}  // namespace sim
