#pragma once
// The part every real link shares: a caller reached through file descriptors of any kind (a
// pipe, a pseudo-terminal, a socket, a serial device).
//
// Closing: Close() (also run by the destructor, and safe to run twice) first writes out what is
// queued within the drain timeout, then gives back what the link changed (Restore), and closes
// the descriptors only when they were attached as owned: a device or connection the link opened
// itself (tty:, tcp:, listen:). Descriptors the program was handed (standard input and output,
// an inherited socket) are left open for their owner, who takes the caller back after the door.
// Lowering DTR ends the call on the link: a connection the link opened itself is shut down; a
// socket it was handed is left to its holder as it is at Close() (the board takes the caller
// back), and standard input and output get /dev/null in their place.
//
// Output is queued and written by Flush() with as few write() calls as the descriptor allows;
// a queue of kFlushAt bytes is flushed on its own. Input is read without blocking into a buffer,
// once for what a wait saw arrive: a read that came back short took all there was, so the next
// read waits until a wait (Polled) says more has come, and asking whether a key is there costs
// no system call. Nothing here ever waits for the caller except Drain() and a full queue, and
// both give up after the drain timeout.
//
// The carrier is the connection: end of file, a hang-up or a write error loses it for good; from
// then on output is discarded, nothing is received and PollFd() is -1, so a waiting program
// sleeps instead of waking for an end of file again and again. Carrier() answers from what the
// last read, write or wait found; it makes no system call of its own.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/link/board_typing.h"
#include "platform/link/caller_charset.h"
#include "platform/link/link.h"
#include "platform/link/utf8_translation.h"

namespace plat {

// Sent and received bytes are queued up to these sizes.
constexpr std::size_t kFlushAt = 4096;      // a queue this long is written out at once
constexpr std::size_t kQueueLimit = 65536;  // beyond this, sending waits for the caller
constexpr std::size_t kInputLimit = 65536;  // beyond this, nothing more is read
constexpr int kDefaultDrainMs = 30000;
// auto: how long after the connection began a telnet client's answers are waited for.
constexpr int kCharsetAnswerMs = 1000;

class TelnetCharsetProbe;

// The ident every real link reports through FOSSIL 1Bh: "Brimlet Linux FOSSIL (what)".
std::string LinkIdent(const std::string& what);
// Milliseconds of a clock that never falls back.
int64_t LinkNowMs();
// Makes sure that writing to a closed connection is an error, not the end of the program.
void IgnoreBrokenPipes();

class FdLink : public Link {
 public:
  ~FdLink() override;

  bool Init() override {
    SettleCharset();
    return true;
  }
  void Deinit() override { Flush(); }
  void Transmit(uint8_t ch) override;
  void Transmit(std::string_view text) override;
  bool DataReady() override;
  bool TypingFromUtf8() override;
  std::string CharsetName() override;
  int RecheckMs() const override;
  bool Carrier() override;
  uint8_t Receive() override;
  void Drain() override;
  void PurgeOutput() override { queue_.clear(); }
  void PurgeInput() override;
  void SetDtr(bool raised) override;
  void Disconnect() override;
  FossilInfo Info() override { return {5, 0, ident_}; }
  void Flush() override;
  int PollFd() const override { return lost_ ? -1 : inFd_; }
  int HangUpFd() const override { return lost_ || outFd_ == inFd_ ? -1 : outFd_; }
  void Polled(short inputEvents, short outputEvents) override;
  void Close() override;

  void SetDrainTimeoutMs(int ms) { drainMs_ = ms; }
  // The caller's character set. utf8 translates everything sent and received (see
  // utf8_translation.h); board sends the door's own bytes and reads what is typed as
  // board_typing.h says; in both, a character the caller types that code page 437 lacks is
  // answered with a bell. auto is settled at Init(), or before the first byte is sent, from what a
  // telnet client answered within kCharsetAnswerMs of the connection, and is cp437 on a link
  // that cannot ask. The choice is said through `say` when it is made. Without a call the link
  // is cp437 and says nothing.
  // A set the client accepts late is said through `sayLate`, with the set.
  void SetCharset(CallerCharset charset, std::function<void(const std::string&)> say,
                  std::function<void(CallerCharset, const std::string&)> sayLate = nullptr);
  CallerCharset Charset() {
    SettleCharset();
    return charset_;
  }
  bool Lost() const { return lost_; }
  std::size_t Queued() const { return queue_.size(); }

 protected:
  explicit FdLink(std::string ident);

  // Takes the descriptors to serve. A socket is read and written with recv/send so that its
  // file status flags stay as the parent left them; any other descriptor must already be
  // non-blocking.
  void Attach(int inFd, int outFd, bool socket, bool owned);
  void SetIdent(std::string ident) { ident_ = std::move(ident); }

  // What the caller sent, as it reaches the program (telnet takes its commands out here), and
  // what the program sends, as it goes on the wire (telnet doubles 0xFF here).
  virtual void Decode(const uint8_t* data, std::size_t n, std::string& input);
  virtual void Encode(std::string_view data, std::string& queue);
  // A telnet link's questions about the character set; nothing on any other.
  virtual const TelnetCharsetProbe* CharsetProbe() const { return nullptr; }
  // Makes the choice of an auto character set, waiting for the client's answers if need be.
  void SettleCharset();
  // False when the line itself says there is no caller (a modem's DCD).
  virtual bool LineUp() { return true; }
  // Lowering DTR: drops the connection.
  virtual void HangUp();
  // At Close(), before the descriptors go: give back what was changed.
  virtual void Restore() {}
  // Drain() waits for this too once the queue is written (a serial port's own buffer).
  virtual bool DeviceBusy() { return false; }

  void Lose();  // the carrier is gone
  void QueueRaw(std::string_view bytes) { queue_.append(bytes); }
  // What the link itself answers the caller (telnet's negotiation), sent at once. Every read can
  // add to it, so a caller who sends requests and takes nothing while the queue is full for the
  // drain timeout is gone, as a caller who has hung up: the queue never grows past its limit.
  void QueueAnswer(std::string_view bytes);
  void Fill();  // reads what has arrived, without waiting
  bool WaitWritable(int64_t deadlineMs);

  int inFd_ = -1;
  int outFd_ = -1;
  bool socket_ = false;
  bool owned_ = false;
  bool lost_ = false;
  bool readable_ = true;  // the next read may find something: no short read since the last wait

 private:
  ssize_t WriteSome(const char* data, std::size_t n);
  void WaitForRoom(bool loseCaller);
  void TakeIn(const uint8_t* data, std::size_t n);  // what a read brought, decoded
  void RefuseTyping(std::size_t refused);
  void EncodeOut(std::string_view text);  // in the set the caller is sent
  void NoticeLateCharset();

  std::string ident_;
  std::string queue_;
  std::string input_;
  std::size_t inputPos_ = 0;
  int drainMs_ = kDefaultDrainMs;
  bool closed_ = false;

  CallerCharset charset_ = CallerCharset::kCp437;     // kAuto until settled; what is typed
  CallerCharset outCharset_ = CallerCharset::kCp437;  // what is sent: charset_ but while
  bool outPending_ = false;                           // a set agreed late waits for a new screen
  bool askedAuto_ = false;  // the set was --charset=auto's choice
  bool watchLate_ = false;  // auto settled without an accepted CHARSET, the question still open
  std::function<void(CallerCharset, const std::string&)> sayLate_;
  std::function<void(const std::string&)> sayCharset_;
  int64_t charsetDeadlineMs_ = 0;
  // A CP437 byte is up to three bytes of UTF-8: the queue's limits grow with it, so that the
  // same screen is written in as many calls.
  std::size_t expansion_ = 1;
  Utf8ToCp437 utf8In_;
  BoardTypingToCp437 boardIn_;
  std::string utf8Out_;    // the UTF-8 form of what is being sent
  std::string decoded_;    // what a read brought, before translation
  std::string undecided_;  // what arrived before an auto character set was settled
};

}  // namespace plat
