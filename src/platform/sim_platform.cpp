/*
 * Simulates a PC in memory: scripted keys, a scripted caller and a clock that moves only when told
 * to. Pump() matches the front rule of each script against the screen or the bytes sent so far,
 * and queues its answer as input. Idle() pumps first and advances the clock only if no input is
 * ready, so a program's waits take simulated time, not real time.
 */
#include "platform/sim_platform.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace plat {
namespace {

// Days from 1980-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day falls at the end of its year. 1980-01-01 becomes
  // month 10 of 1979: era 4, yoe 379, doy 306, doe 138732, and the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 - 3652;  // 3652 days from 1970 to 1980
}

// Inverse of DaysFromCivil(): the same shift and March-based year, with January and February given
// back to the next year at the end.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468 + 3652;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int64_t ToMs(const DosDateTime& t) {
  return ((DaysFromCivil(t.year, t.month, t.day) * 24 + t.hour) * 60 + t.minute) * 60000LL +
         t.second * 1000LL + t.hundredths * 10LL;
}

}  // namespace

SimClock::SimClock(DosDateTime start) : startMs_(ToMs(start)) {}

DosDateTime SimClock::Now() {
  int64_t ms = startMs_ + calendarOffsetMs_ + elapsedMs_;
  DosDateTime t;
  CivilFromDays(ms / 86400000, t.year, t.month, t.day);
  int64_t inDay = ms % 86400000;
  t.hour = static_cast<int>(inDay / 3600000);
  t.minute = static_cast<int>(inDay / 60000 % 60);
  t.second = static_cast<int>(inDay / 1000 % 60);
  // Milliseconds below a hundredth are cut off: 12345 ms into a day reads as 12 seconds and 34
  // hundredths.
  t.hundredths = static_cast<int>(inDay / 10 % 100);
  return t;
}

// Only the calendar offset changes; elapsedMs_ is subtracted because Now() adds it back.
void SimClock::Set(DosDateTime when) { calendarOffsetMs_ = ToMs(when) - startMs_ - elapsedMs_; }

// ---------------------------------------------------------------------------------------------

uint8_t SimKeyboard::TakeKey() {
  // A 0 is also the first byte of an extended key, so only KeyPressed() tells the two apart.
  if (keys_.empty()) return 0;
  uint8_t k = keys_.front();
  keys_.pop_front();
  return k;
}

void SimKeyboard::Type(const std::string& keys) {
  for (char c : keys) keys_.push_back(static_cast<uint8_t>(c));
}

void SimKeyboard::TypeExtended(uint8_t scan) {
  keys_.push_back(0);
  keys_.push_back(scan);
}

void SimKeyboard::When(std::string screenText, std::string keys) {
  rules_.push_back({std::move(screenText), std::move(keys)});
}

void SimKeyboard::Pump(const Screen& screen) {
  // Rules fire strictly in order, and the next waits until the earlier keys are taken. The text
  // must lie within one row.
  while (!rules_.empty() && keys_.empty()) {
    bool shown = false;
    for (int row = 1; row <= kRows && !shown; ++row)
      shown = screen.RowText(row).find(rules_.front().text) != std::string::npos;
    if (!shown) return;
    Type(rules_.front().keys);
    rules_.pop_front();
  }
}

// ---------------------------------------------------------------------------------------------

bool SimLink::Init() {
  calls_.push_back("04");
  return answers_;
}

void SimLink::Transmit(uint8_t ch) {
  if (!carrier_) return;
  sent_ += static_cast<char>(ch);
  // The size test comes first because size() - 6 would wrap around on shorter text.
  if (modem_ == Modem::kDropsOnAth0 && sent_.size() >= 6 &&
      sent_.compare(sent_.size() - 6, 6, "ATH0\r\n") == 0 && sent_.find("+++") != std::string::npos)
    carrier_ = false;
}

bool SimLink::DataReady() {
  Pump();
  // Read after Pump(), which may have just dropped the carrier.
  return carrier_ && !input_.empty();
}

bool SimLink::Carrier() {
  Pump();
  return carrier_;
}

uint8_t SimLink::Receive() {
  if (input_.empty()) return 0;
  uint8_t c = input_.front();
  input_.pop_front();
  return c;
}

void SimLink::PurgeInput() {
  calls_.push_back("0A");
  input_.clear();
}

void SimLink::SetDtr(bool raised) {
  calls_.push_back("06");
  dtr_.push_back(raised);
  if (!raised && modem_ == Modem::kDropsOnDtr) carrier_ = false;
}

void SimLink::Type(const std::string& bytes) {
  for (char c : bytes) input_.push_back(static_cast<uint8_t>(c));
}

void SimLink::When(std::string sentText, std::string bytes) {
  rules_.push_back({std::move(sentText), std::move(bytes), false});
}

void SimLink::DropCarrierWhen(std::string sentText) {
  // Shares the queue with When(), so the drop waits its turn and for earlier input to be read.
  rules_.push_back({std::move(sentText), "", true});
}

void SimLink::Pump() {
  while (!rules_.empty() && input_.empty()) {
    std::size_t at = sent_.find(rules_.front().text, searchFrom_);
    if (at == std::string::npos) return;
    // Each match uses up the text before it: after "Name? Name?" a first rule for "Name" moves the
    // search to 4, and a second one matches at 6.
    searchFrom_ = at + rules_.front().text.size();
    if (rules_.front().drop) carrier_ = false;
    else Type(rules_.front().bytes);
    rules_.pop_front();
  }
}

// ---------------------------------------------------------------------------------------------

SimPlatform::SimPlatform() : Platform(nullptr, nullptr) {
  // The base class owns the clock and keyboard; the raw pointers keep their simulated types within
  // reach. Both are in place before the platform is installed.
  auto clock = std::make_unique<SimClock>();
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
  // At least 1 ms passes even for Idle(0), so a loop that polls for input that never comes still
  // reaches the limit below.
  if (!ready) simClock_->Advance(maxMs > 0 ? maxMs : 1);
  if (simClock_->MonotonicMs() > limitMs_)
    throw std::runtime_error("simulated PC: the program waited past the test's time limit");
}

void SimPlatform::Delay(int ms) {
  simClock_->Advance(ms);
  Pump();
}

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  // mkdtemp() writes the final name over the X's in pattern, so path_ is taken from it afterwards.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a directory " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace plat
