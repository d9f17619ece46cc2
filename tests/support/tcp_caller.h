#pragma once
// A caller at the far end of a TCP connection: the test listens on a port of 127.0.0.1, the
// door connects to it (--link=tcp:127.0.0.1:PORT), and the test reads what the door sends and
// types back, as a BBS's relay would pass a caller's bytes.
#include <string>
#include <vector>

#include "support/ansi_text.h"
#include "support/patience.h"

class TcpCaller {
 public:
  TcpCaller();  // listening on an ephemeral port
  ~TcpCaller();
  TcpCaller(const TcpCaller&) = delete;
  TcpCaller& operator=(const TcpCaller&) = delete;

  int Port() const { return port_; }
  std::string LinkSpec() const { return "--link=tcp:127.0.0.1:" + std::to_string(port_); }

  // Waits until text has arrived after the end of the previous match (accepting the door's
  // connection first), or the door has hung up, or the time is up. The text is looked for in
  // what the door sent with its ANSI sequences taken out, as the caller reads it.
  bool WaitFor(const std::string& text, int seconds = kPatienceSeconds);
  // The same for whichever of the texts comes first: its index, or -1.
  int WaitForAny(const std::vector<std::string>& texts, int seconds = kPatienceSeconds);
  void Type(const std::string& bytes);
  // Waits until the door puts the line down; false when it is still up after the time.
  bool WaitForHangUp(int seconds = kPatienceSeconds);
  // The caller puts the phone down.
  void HangUp();
  // Everything the door sent, and the same without its ANSI sequences.
  const std::string& Received() const { return received_; }
  const std::string& Text() const { return text_; }

 private:
  bool Accept(int seconds);
  int listen_ = -1;
  int conn_ = -1;
  int port_ = 0;
  bool closed_ = false;
  void Take(const char* data, std::size_t n);
  std::string received_;
  std::string text_;
  AnsiStripper stripper_;  // text_ is what was received without its sequences
  std::size_t searchFrom_ = 0;
};
