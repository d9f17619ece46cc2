/*
 * Plays a caller and modem from memory: sent bytes pile up in sent_, which the rules search, and
 * the caller's bytes wait in input_. DataReady() and Carrier() fire due rules before they answer,
 * so a polling door moves the script along.
 */
#include "sim/sim_link.h"

namespace sim {

bool SimLink::Init() {
  calls_.push_back("04");
  return answers_;
}

void SimLink::Transmit(uint8_t ch) {
  if (!carrier_) return;
  sent_ += static_cast<char>(ch);
  // The length test keeps size() - 6 from wrapping below zero. The "+++" may stand anywhere in
  // what was sent since the last ClearSent().
  if (modem_ == Modem::kDropsOnAth0 && sent_.size() >= 6 &&
      sent_.compare(sent_.size() - 6, 6, "ATH0\r\n") == 0 && sent_.find("+++") != std::string::npos)
    carrier_ = false;
}

bool SimLink::DataReady() {
  Pump();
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
  rules_.push_back({std::move(sentText), "", true});
}

void SimLink::Pump() {
  // Typed bytes hold back later rules until they are read; a drop leaves the input empty, so the
  // next rule is tried at once.
  while (!rules_.empty() && input_.empty()) {
    std::size_t at = sent_.find(rules_.front().text, searchFrom_);
    if (at == std::string::npos) return;
    searchFrom_ = at + rules_.front().text.size();
    if (rules_.front().drop) carrier_ = false;
    else Type(rules_.front().bytes);
    rules_.pop_front();
  }
}

}  // namespace sim
