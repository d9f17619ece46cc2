#pragma once
// The door's side of the telnet protocol, for a caller who connects with a telnet client.
//
// The door offers WILL ECHO and WILL SUPPRESS-GO-AHEAD (it echoes itself and never waits for a
// go-ahead), accepts BINARY in both directions and refuses every other option. What the caller
// sends has every command taken out (negotiation, sub-negotiation, NOP, AYT, ...); IAC IAC is
// a 0xFF, and CR NUL and CR LF are one CR, whatever the client's mode, so Enter is one key. What
// the door sends has 0xFF doubled. Negotiation goes through libtelnet, which keeps the RFC 1143
// option states and bounds a sub-negotiation's buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct telnet_t;
union telnet_event_t;

namespace plat {

class TelnetCodec {
 public:
  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // The door's opening offers, appended to wire.
  void Start(std::string& wire);
  // Bytes from the caller: their data goes to input, answers to the client to wire.
  void Receive(const uint8_t* data, std::size_t n, std::string& input, std::string& wire);
  // Bytes the door sends, escaped, appended to wire.
  void Send(std::string_view data, std::string& wire);

  bool BinaryIn() const { return binaryIn_; }
  bool BinaryOut() const { return binaryOut_; }

 private:
  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* self);
  void Data(const char* data, std::size_t n);
  void Defuse(std::string& bytes);

  telnet_t* telnet_;
  std::string* input_ = nullptr;
  std::string* wire_ = nullptr;
  bool afterCr_ = false;
  // Where the caller's byte stream stands in telnet's command structure, as libtelnet reads it.
  enum class Scan : uint8_t { kData, kIac, kOption, kSbOption, kSbData, kSbIac };
  Scan scan_ = Scan::kData;
  bool binaryIn_ = false;
  bool binaryOut_ = false;
};

}  // namespace plat
