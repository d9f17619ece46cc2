#pragma once
// A caller at the far end of a TCP connection: the test listens on a port of 127.0.0.1, the
// door connects to it (--link=tcp:127.0.0.1:PORT), and the test reads what the door sends and
// types back, as a BBS's relay would pass a caller's bytes. The first wait takes the door's
// connection.
#include <string>

#include "support/caller_channel.h"

class TcpCaller : public CallerChannel {
 public:
  TcpCaller();  // listening on an ephemeral port
  ~TcpCaller() override;

  int Port() const { return port_; }
  std::string LinkSpec() const { return "--link=tcp:127.0.0.1:" + std::to_string(port_); }
  // The caller puts the phone down.
  void HangUp();

 protected:
  bool Connect(int timeoutMs) override;

 private:
  int listen_ = -1;
  int conn_ = -1;
  int port_ = 0;
};
