#pragma once
// What serves one FOSSIL port: the remote caller's channel. Each method is one FOSSIL call.
//
// Transmission is queued, as a FOSSIL queues it, and written out in one go by Flush(), which
// the platform runs whenever the program waits (Idle, Delay, Drain, exit) or the queue fills.
// Carrier is the connection itself: end of file, a hang-up or a write error means the carrier is
// lost, and from then on everything sent is discarded.
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct FossilInfo {  // the parts of the FOSSIL 1Bh information record a program reads
  uint8_t specLevel = 5;
  uint8_t revision = 0;
  std::string ident;  // the driver's identification text
};

class Link {
 public:
  virtual ~Link() = default;
  virtual bool Init() = 0;                        // 04h: true when it answers 1954h
  virtual void Deinit() = 0;                      // 05h
  virtual void Transmit(uint8_t ch) = 0;          // 01h: queued
  virtual void Transmit(std::string_view text) {  // 01h for each character
    for (char c : text) Transmit(static_cast<uint8_t>(c));
  }
  virtual bool DataReady() = 0;          // 03h, AH bit 0
  virtual bool Carrier() = 0;            // 03h, AL bit 7
  virtual uint8_t Receive() = 0;         // 02h: call only when DataReady()
  virtual void Drain() = 0;              // 08h: wait until everything is sent
  virtual void PurgeOutput() = 0;        // 09h
  virtual void PurgeInput() = 0;         // 0Ah
  virtual void SetDtr(bool raised) = 0;  // 06h
  // The sysop hangs the caller up: the connection is dropped, also where lowering DTR leaves it
  // to the board (a socket the board handed over: the board sees its caller's line go).
  virtual void Disconnect() { SetDtr(false); }
  virtual FossilInfo Info() = 0;             // 1Bh
  virtual void Flush() = 0;                  // write out what is queued, without waiting long
  virtual int PollFd() const { return -1; }  // descriptor Idle() waits on for input, or -1
  virtual void Close() {}                    // at program end: restore what was changed

  // The carrier and the input are learnt from what a wait saw, never from a read made only to
  // ask: Idle() also watches HangUpFd() (the output, when it goes elsewhere than the input)
  // for a hang-up or an error, and hands each wait's result (poll revents, 0 for none) to
  // Polled(), which reads what arrived once and keeps it for the next Receive().
  virtual int HangUpFd() const { return -1; }
  virtual void Polled(short inputEvents, short outputEvents) {
    (void)inputEvents;
    (void)outputEvents;
  }
  // How long a waiting program may sleep before the carrier must be looked at again though
  // nothing woke it (a modem line whose DCD gives no signal), or -1 for as long as it likes.
  virtual int RecheckMs() const { return -1; }
  // The caller's typing reaches the program translated from UTF-8 (--charset=utf8 or board):
  // a key the program refuses is then answered with a bell, as the link answers a character
  // code page 437 lacks, so that such a caller learns alike of every key that did not arrive.
  virtual bool TypingFromUtf8() { return false; }
  // The caller's character set as the sysop reads it ("CP437", "UTF-8 (auto)").
  virtual std::string CharsetName() { return "CP437"; }
};

// A port with no driver behind it (a local caller): 04h does not answer 1954h, the status says
// carrier present and nothing received, and whatever is sent is dropped.
class NoLink : public Link {
 public:
  // carrier false: a port whose caller is gone, where everything sent is dropped.
  explicit NoLink(bool carrier = true) : carrier_(carrier) {}
  bool Init() override { return false; }
  void Deinit() override {}
  using Link::Transmit;
  void Transmit(uint8_t) override {}
  bool DataReady() override { return false; }
  bool Carrier() override { return carrier_; }
  uint8_t Receive() override { return 0; }
  void Drain() override {}
  void PurgeOutput() override {}
  void PurgeInput() override {}
  void SetDtr(bool) override {}
  FossilInfo Info() override { return {}; }
  void Flush() override {}

 private:
  bool carrier_;
};

}  // namespace plat
