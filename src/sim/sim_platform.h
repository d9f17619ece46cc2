#pragma once
// The simulated PC used by tests: a virtual clock that waits advance instantly, scripted local
// keys, a FOSSIL port with a scripted caller and a modem model, and a headless screen whose
// cells tests read. The disk is the real file system (tests give it a temporary directory).
//
// Scripts are "when X has been shown, type Y": a caller rule fires once the door has sent its
// trigger text to the caller; a keyboard rule fires once the trigger text stands anywhere on the
// local screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "sim/sim_clock.h"
#include "sim/sim_keyboard.h"
#include "sim/sim_link.h"

namespace sim {

class SimPlatform : public plat::Platform {
 public:
  SimPlatform();
  ~SimPlatform() override;

  SimClock& simClock() { return *simClock_; }
  SimKeyboard& simKeyboard() { return *simKeyboard_; }
  // Attaches a simulated FOSSIL port (once) and returns it.
  SimLink& simLink();

  // Advances the virtual clock to the moment Idle() would wake: maxMs, the earliest moment
  // registered with WakeBy(), or a second when neither is given.
  void Idle(int maxMs = kUntilDue) override;
  void Delay(int ms) override;
  // Advances the virtual clock as Idle() does, and also sleeps as long in real time, since the
  // holder of the lock may be another process (a test's other node) that runs in real time;
  // with SetInstantLockWaits the step takes no real time (a lock a test holds in-process).
  void LockWaitStep(int ms) override;
  void SetInstantLockWaits(bool instant) { instantLockWaits_ = instant; }

  // The virtual time after which a wait gives up with std::runtime_error, so that a test of a
  // program that waits for ever fails instead of hanging. Default: 6 hours.
  void SetTimeLimitMs(int64_t ms) { limitMs_ = ms; }
  int IdleCalls() const { return idleCalls_; }

  // The machine's log: every line written, and the facility it was opened with.
  void OpenSystemLog(const std::string& ident, plat::SyslogFacility facility) override {
    systemLogIdent_ = ident;
    systemLogFacility_ = facility;
  }
  void SystemLog(const std::string& line) override { systemLog_.push_back(line); }
  std::string SystemLogPlace() const override { return "the simulated PC's log"; }
  const std::vector<std::string>& SystemLogLines() const { return systemLog_; }
  const std::string& SystemLogIdent() const { return systemLogIdent_; }
  plat::SyslogFacility SystemLogFacility() const { return systemLogFacility_; }

 private:
  void Pump();
  SimClock* simClock_;
  SimKeyboard* simKeyboard_;
  SimLink* simLink_ = nullptr;
  int64_t limitMs_ = 6LL * 3600 * 1000;
  int idleCalls_ = 0;
  std::vector<std::string> systemLog_;
  std::string systemLogIdent_;
  plat::SyslogFacility systemLogFacility_ = plat::SyslogFacility::kUser;
  bool instantLockWaits_ = false;
};

}  // namespace sim
