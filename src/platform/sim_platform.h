#pragma once
// The simulated PC used by tests: a virtual clock that waits advance instantly, scripted local
// keys, a FOSSIL port with a scripted caller and a modem model, and a headless screen whose
// cells tests read. The disk is the real file system (tests give it a temporary directory).
//
// Scripts are "when X has been shown, type Y": a caller rule fires once the door has sent its
// trigger text to the caller (searching what was sent since the previous rule fired); a
// keyboard rule fires once the trigger text stands anywhere on the local screen. Rules fire in
// the order they were given, each once.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat {

class SimClock : public Clock {
 public:
  explicit SimClock(DosDateTime start = {1994, 3, 4, 9, 30, 0, 0});
  DosDateTime Now() override;
  int64_t MonotonicMs() override { return elapsedMs_; }
  void Sleep(int ms) override { Advance(ms); }
  void Advance(int64_t ms) {
    if (ms > 0) elapsedMs_ += ms;
  }
  void Set(DosDateTime when);  // the calendar jumps; the monotonic count does not

 private:
  int64_t startMs_;  // the calendar start, in ms since 1980-01-01 00:00
  int64_t elapsedMs_ = 0;
  int64_t calendarOffsetMs_ = 0;
};

class SimKeyboard : public Keyboard {
 public:
  bool KeyPressed() override { return !keys_.empty(); }
  uint8_t TakeKey() override;
  uint8_t ShiftState() override { return shift_; }

  void Type(const std::string& keys);  // bytes as the BIOS delivers them
  void TypeExtended(uint8_t scan);     // 0, then the scan code
  void When(std::string screenText, std::string keys);
  void SetShiftState(uint8_t bits) { shift_ = bits; }
  void Pump(const Screen& screen);  // fires the rules whose text is on screen
  bool RulesPending() const { return !rules_.empty(); }

 private:
  struct Rule {
    std::string text, keys;
  };
  std::deque<uint8_t> keys_;
  std::deque<Rule> rules_;
  uint8_t shift_ = 0;
};

class SimLink : public Link {
 public:
  enum class Modem {
    kDropsOnDtr,   // lowering DTR drops the carrier
    kDropsOnAth0,  // only "ATH0" after "+++" hangs up
    kNeverHangsUp,
  };

  // --- the FOSSIL side ---
  bool Init() override;
  void Deinit() override { calls_.push_back("05"); }
  void Transmit(uint8_t ch) override;
  bool DataReady() override;
  bool Carrier() override;
  uint8_t Receive() override;
  void Drain() override { calls_.push_back("08"); }
  void PurgeOutput() override { calls_.push_back("09"); }
  void PurgeInput() override;
  void SetDtr(bool raised) override;
  FossilInfo Info() override {
    calls_.push_back("1B");
    return info_;
  }
  void Flush() override {}

  // --- the caller's side ---
  void Type(const std::string& bytes);                 // the caller sends these now
  void When(std::string sentText, std::string bytes);  // ... once the door has sent sentText
  void DropCarrierWhen(std::string sentText);          // the line drops once sentText was sent
  void DropCarrier() { carrier_ = false; }
  void Pump();  // fires due rules

  // --- what tests look at ---
  const std::string& Sent() const { return sent_; }  // every byte the door transmitted
  void ClearSent() {
    sent_.clear();
    searchFrom_ = 0;
  }
  const std::vector<std::string>& Calls() const { return calls_; }  // FOSSIL functions, "04", ...
  const std::vector<bool>& DtrChanges() const { return dtr_; }
  bool HasCarrier() const { return carrier_; }

  // --- settings ---
  void SetAnswersFossil(bool answers) { answers_ = answers; }
  void SetInfo(FossilInfo info) { info_ = std::move(info); }
  void SetModem(Modem modem) { modem_ = modem; }

 private:
  struct Rule {
    std::string text, bytes;
    bool drop;
  };
  std::deque<uint8_t> input_;
  std::deque<Rule> rules_;
  std::string sent_;
  std::size_t searchFrom_ = 0;
  std::vector<std::string> calls_;
  std::vector<bool> dtr_;
  bool carrier_ = true;
  bool answers_ = true;
  FossilInfo info_{5, 0, "Simulated FOSSIL driver"};
  Modem modem_ = Modem::kDropsOnDtr;
};

class SimPlatform : public Platform {
 public:
  SimPlatform();
  ~SimPlatform() override;

  SimClock& simClock() { return *simClock_; }
  SimKeyboard& simKeyboard() { return *simKeyboard_; }
  // Attaches a simulated FOSSIL port (once) and returns it.
  SimLink& simLink();

  void Idle(int maxMs = 1000) override;
  void Delay(int ms) override;

  // The virtual time after which a wait gives up with std::runtime_error, so that a test of a
  // program that waits for ever fails instead of hanging. Default: 6 hours.
  void SetTimeLimitMs(int64_t ms) { limitMs_ = ms; }
  int IdleCalls() const { return idleCalls_; }

 private:
  void Pump();
  SimClock* simClock_;
  SimKeyboard* simKeyboard_;
  SimLink* simLink_ = nullptr;
  int64_t limitMs_ = 6LL * 3600 * 1000;
  int idleCalls_ = 0;
};

// A directory of a test's own under /tmp ("/tmp/" + prefix + six random characters), made when
// the object is made and removed with all in it when it goes: the simulated PC's disk.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix);  // std::runtime_error when none can be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }  // without a trailing "/"

 private:
  std::string path_;
};

}  // namespace plat
