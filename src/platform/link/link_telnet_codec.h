#pragma once
// The door's side of the telnet protocol, for a caller who connects with a telnet client.
//
// The door offers WILL ECHO and WILL SUPPRESS-GO-AHEAD (it echoes itself and never waits for a
// go-ahead), accepts BINARY in both directions and refuses every other option. What the caller
// sends has every command taken out (negotiation, sub-negotiation, NOP, AYT, ...); IAC IAC is
// a 0xFF, and CR NUL and CR LF are one CR, whatever the client's mode, so Enter is one key. What
// the door sends has 0xFF doubled. Negotiation goes through libtelnet, which keeps the RFC 1143
// option states: a request is answered at most once per change of its option's state, and a
// refused one only the first time it comes. A sub-negotiation is dropped whole however long.
//
// A codec that asks of the character set also offers WILL CHARSET, DO TTYPE and DO NEW-ENVIRON,
// accepts those three and hands the client's answers to its TelnetCharsetProbe; without asking,
// not a byte differs.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link/telnet_charset_probe.h"

struct telnet_t;
union telnet_event_t;
struct telnet_telopt_t;

namespace plat {

// A sub-negotiation longer than this (its bytes as sent) is dropped whole.
constexpr std::size_t kMaxSubnegotiation = 1024;

class TelnetCodec {
 public:
  explicit TelnetCodec(bool askCharset = false);
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // The door's opening offers, appended to wire.
  void Start(std::string& wire);
  // The character-set questions alone, appended to wire (nothing when the codec does not ask):
  // for a client whose options a BBS package has negotiated already.
  void Ask(std::string& wire);
  // Bytes from the caller: their data goes to input, answers to the client to wire.
  void Receive(const uint8_t* data, std::size_t n, std::string& input, std::string& wire);
  // Bytes the door sends, escaped, appended to wire.
  void Send(std::string_view data, std::string& wire);

  bool BinaryIn() const { return binaryIn_; }
  bool BinaryOut() const { return binaryOut_; }
  // What the client said of its character set; nothing when the codec does not ask.
  const TelnetCharsetProbe* CharsetProbe() const { return probe_.get(); }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Data(const char* data, std::size_t n);
  std::string Filter(const uint8_t* data, std::size_t n);
  void HoldSubnegotiation(const char* before, uint8_t b);
  bool Refused(uint8_t command, uint8_t option) const;
  void Subnegotiation();

  telnet_t* telnet_;
  std::string* input_ = nullptr;
  std::string* wire_ = nullptr;
  bool afterCr_ = false;
  // Where the caller's byte stream stands in telnet's command structure, as libtelnet reads it.
  enum class Scan : uint8_t { kData, kIac, kOption, kSbOption, kSbData, kSbIac };
  Scan scan_ = Scan::kData;
  std::string held_;  // the command being scanned, from its IAC, not yet handed to libtelnet
  bool overlong_ = false;
  std::bitset<256> refusedWill_, refusedDo_;  // refused requests already answered
  bool binaryIn_ = false;
  bool binaryOut_ = false;
  const telnet_telopt_t* options_;  // the options the door takes
  // The character-set questions: what the client answers is handed to the probe, and the
  // probe's next questions follow libtelnet's answers to the same read.
  std::unique_ptr<TelnetCharsetProbe> probe_;
  uint8_t sbOption_ = 0;
  std::string* questions_ = nullptr;
};

}  // namespace plat
