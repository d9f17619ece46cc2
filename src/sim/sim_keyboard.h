#pragma once
// The simulated PC's keyboard: keys typed by the test, or typed once a text stands on the local
// screen ("when X is on screen, type Y"); each rule fires once, in the order given.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/terminal/keyboard.h"
#include "platform/terminal/screen.h"

namespace sim {

class SimKeyboard : public plat::Keyboard {
 public:
  bool KeyPressed() override { return !keys_.empty(); }
  uint8_t TakeKey() override;
  uint8_t ShiftState() override { return shift_; }

  void Type(const std::string& keys);  // bytes as the BIOS delivers them
  void TypeExtended(uint8_t scan);     // 0, then the scan code
  void When(std::string screenText, std::string keys);
  void SetShiftState(uint8_t bits) { shift_ = bits; }
  void Pump(const plat::Screen& screen);  // fires the rules whose text is on screen
  bool RulesPending() const { return !rules_.empty(); }

 private:
  struct Rule {
    std::string text, keys;
  };
  std::deque<uint8_t> keys_;
  std::deque<Rule> rules_;
  uint8_t shift_ = 0;
};

}  // namespace sim
