/*
 * Queues keystrokes as single bytes and feeds scripted ones in when their text appears on screen.
 */
#include "sim/sim_keyboard.h"

namespace sim {

// An empty queue also gives 0, the first byte of an extended key, so KeyPressed() must be asked
// first.
uint8_t SimKeyboard::TakeKey() {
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

void SimKeyboard::Pump(const plat::Screen& screen) {
  // A rule waits until earlier keys are taken, so its text is sought on the screen they led to.
  while (!rules_.empty() && keys_.empty()) {
    bool shown = false;
    for (int row = 1; row <= plat::kRows && !shown; ++row)
      shown = screen.RowText(row).find(rules_.front().text) != std::string::npos;
    if (!shown) return;
    Type(rules_.front().keys);
    rules_.pop_front();
  }
}

}  // namespace sim
