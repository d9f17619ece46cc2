#pragma once
// The PC stand-in. One Platform object owns the screen, keyboard, clock, DOS and the FOSSIL
// port; every program reaches the machine only through the one installed with InstallPlatform.
// A real platform serves a Linux terminal, sockets and devices; the simulated PC
// (src/sim) serves tests.
#include <cstdint>
#include <memory>
#include <random>

#include "platform/clock.h"
#include "platform/dos/dos.h"
#include "platform/link/link.h"
#include "platform/system_log.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/screen.h"
#include "platform/watch_protocol.h"

namespace plat {

class Platform;
void InstallPlatform(Platform* platform);

class Platform {
 public:
  Platform(std::unique_ptr<Keyboard> keyboard, std::unique_ptr<Clock> clock);
  virtual ~Platform();

  Screen& screen() { return screen_; }
  Keyboard& keyboard() { return *keyboard_; }
  Clock& clock() { return *clock_; }
  Dos& dos() { return dos_; }

  // FOSSIL port n (ComPort - 1): the attached link, or a port with no driver.
  Link& Fossil(int port);
  void AttachLink(std::unique_ptr<Link> link);
  bool HasLink() const { return link_ != nullptr; }
  void SetKeyboard(std::unique_ptr<Keyboard> keyboard) { keyboard_ = std::move(keyboard); }

  // Waits until input may be there (a key, a received byte, a hang-up), the terminal's size
  // changes, the earliest moment registered with WakeBy() has come, or maxMs have passed (a
  // negative maxMs sets no limit of its own), after writing out queued output and bringing the
  // presented screen up to date. Every wait loop of the programs calls it when nothing is
  // ready; the moments registered are forgotten when it returns, so each pass of a loop
  // registers what it waits for.
  virtual void Idle(int maxMs = kUntilDue) = 0;
  static constexpr int kUntilDue = -1;
  // The next Idle() returns by this moment of the clock's MonotonicMs() at the latest: the next
  // minute of a count-down, the end of a lone Esc's wait, a time limit.
  void WakeBy(int64_t monotonicMs) {
    if (monotonicMs < wakeBy_) wakeBy_ = monotonicMs;
  }
  // The next Idle() also returns when input arrives on fd (a watcher's connection to a door).
  void WakeOnInput(int fd) { wakeFd_ = fd; }
  // A fixed wait; queued output is written out first.
  virtual void Delay(int ms);
  // One step of a wait for a file's lock (dos/dos_file.h): about ms long, through Idle(), so that a
  // hang-up is learnt, and never shorter (a key waiting to be read does not make it spin).
  virtual void LockWaitStep(int ms);
  // Writes out queued link output and updates the presented screen.
  virtual void Flush();
  // Reads one key from the local keyboard, waiting through Idle(). When no key can ever come
  // (no terminal to read from, or it hung up) the program ends with exit code 1 and a report of
  // why, instead of waiting for ever.
  uint8_t ReadKey();

  // A random whole number from 0 to n - 1 (0 when n <= 0).
  int Random(int n);
  void Randomize(uint32_t seed) { rng_.seed(seed); }

  // Ends use of the machine: the link and the terminal are restored. Called by main() on
  // every exit path; safe to call twice.
  virtual void RestoreMachine();

  // Local lines written from now on are held back, in order, and shown nowhere yet: the door
  // holds them until it knows whether its caller sits at this machine.
  virtual void HoldStream() {}
  // The sysop's live view (watch_point.h): the door offers its local screen on a socket of its
  // own for node in the home directory given (a DOS path) or in $XDG_RUNTIME_DIR, and returns
  // the socket's path, or "" when it offers none (the simulated PC never does). When the socket
  // cannot be made, *why says what stops it; it stays empty where none is offered by design.
  virtual std::string OfferWatch(const std::string& homeDir, int node, std::string* why) {
    (void)homeDir;
    (void)node;
    (void)why;
    return "";
  }
  // What watchers are told of the call, and a line for them.
  virtual void SetWatchStatus(const WatchStatus& status) { (void)status; }
  virtual void TellWatchers(const std::string& text) { (void)text; }
  // The minutes and lock-out watchers asked for since the last call.
  virtual SysopAsks TakeSysopAsks() { return {}; }

  // Shows the held lines, and those that follow: on the terminal when it is the sysop's (the
  // caller is local, or is served elsewhere than on standard input and output, even where the
  // terminal first looked like the caller's channel), else where the lines of a headless screen
  // go. Lines still held when the program ends are written to the standard error stream.
  virtual void ReleaseStream(bool callerIsLocal, bool callerOnStdio = true) {
    (void)callerIsLocal;
    (void)callerOnStdio;
  }
  // A note for the sysop in the middle of a call (a line of CP437 text): it never enters the
  // local screen, whose cells are the caller's copy, so only a headless screen's lines get it,
  // as a line of their own where its start-up lines went (nowhere when that is the caller's
  // channel). A terminal shows nothing; the call's lines in the machine's log keep the fact.
  virtual void NoteBesideTheScreen(const std::string& line) { (void)line; }
  // The machine's log (system_log.h): a line of the program's for the sysop who reads it. The
  // real PC sends it with syslog(3) under the ident given; the simulated PC keeps the lines.
  virtual void OpenSystemLog(const std::string& ident, SyslogFacility facility) {
    (void)ident;
    (void)facility;
  }
  virtual void SystemLog(const std::string& line) { (void)line; }
  // Where those lines go, as the sysop reads it.
  virtual std::string SystemLogPlace() const { return "nowhere"; }

  // Why a caller at this machine's keyboard cannot be served here, as one line: there is no
  // terminal, or it cannot place the cursor. Empty when one can (the simulated PC always can).
  // ReleaseStream() ends the program with it, exit code 1, for a local caller.
  virtual std::string LocalCallerRefusal() const { return ""; }

 protected:
  Screen screen_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Clock> clock_;
  Dos dos_;
  std::unique_ptr<Link> link_;
  NoLink noLink_;
  NoLink hungUp_{false};
  bool sysopHungUp_ = false;
  std::mt19937 rng_{1};

  // How long Idle() may sleep, from its maxMs and the moments registered (-1: until input),
  // and the registered moments forgotten once it has slept.
  int IdleTimeoutMs(int maxMs);
  void IdleDone() {
    wakeBy_ = kNoDeadline;
    wakeFd_ = -1;
  }
  int WakeFd() const { return wakeFd_; }
  // True once, for the first wait after the link lost its carrier (also to a read or a write
  // before the wait): a hang-up wakes a wait whoever learnt of it.
  bool HangUpUnseen();
  // The sysop hung the caller up: the connection is dropped, and from now on the port reports
  // no carrier, as after a hang-up of the caller's own.
  void HangUpBySysop();

 private:
  friend void InstallPlatform(Platform* platform);
  Platform* previous_ = nullptr;  // the one in use before this was installed
  static constexpr int64_t kNoDeadline = INT64_MAX;
  int64_t wakeBy_ = kNoDeadline;
  int wakeFd_ = -1;
  bool hangUpSeen_ = false;
};

// The platform in use; std::logic_error when none is installed.
Platform& Pc();
// Makes platform the one in use until it ends; the one in use before it comes back then.
void InstallPlatform(Platform* platform);

}  // namespace plat
