#pragma once
// The simulated PC's FOSSIL port: a scripted caller and a modem model. A caller rule ("when the
// door has sent X, send Y", or drop the line) fires once the door has sent its trigger text,
// searching what was sent since the previous rule fired; rules fire in the order given, each once.
// Tests read every byte sent and every FOSSIL function called.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/link/link.h"

namespace sim {

class SimLink : public plat::Link {
 public:
  enum class Modem {
    kDropsOnDtr,   // lowering DTR drops the carrier
    kDropsOnAth0,  // only "ATH0" after "+++" hangs up
    kNeverHangsUp,
  };

  // --- the FOSSIL side ---
  bool Init() override;
  void Deinit() override { calls_.push_back("05"); }
  using plat::Link::Transmit;
  void Transmit(uint8_t ch) override;
  bool DataReady() override;
  bool Carrier() override;
  uint8_t Receive() override;
  void Drain() override { calls_.push_back("08"); }
  void PurgeOutput() override { calls_.push_back("09"); }
  void PurgeInput() override;
  void SetDtr(bool raised) override;
  plat::FossilInfo Info() override {
    calls_.push_back("1B");
    return info_;
  }
  void Flush() override {}
  bool TypingFromUtf8() override { return typingFromUtf8_; }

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
  void SetInfo(plat::FossilInfo info) { info_ = std::move(info); }
  void SetModem(Modem modem) { modem_ = modem; }
  // The caller's keys come translated from UTF-8, as on a link with --charset=utf8 or board.
  void SetTypingFromUtf8(bool on) { typingFromUtf8_ = on; }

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
  plat::FossilInfo info_{5, 0, "Simulated FOSSIL driver"};
  Modem modem_ = Modem::kDropsOnDtr;
  bool typingFromUtf8_ = false;
};

}  // namespace sim
