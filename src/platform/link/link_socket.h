#pragma once
// A caller on a connected stream socket. Raw: the bytes as they are, for a BBS package that
// relays the caller and speaks telnet itself (socket:FD), or a server the door connects to
// (tcp:HOST:PORT). Telnet: the caller's own telnet client (telnet:FD, and listen: once a client
// has come, and the socket a BBS package names in its drop file once it has negotiated with the
// client itself), with the options of TelnetCodec.
//
// Lowering DTR shuts a connection the link opened (tcp:, listen:) down, as a modem drops the
// line; an inherited socket is the board's relay to the caller and is only let go, then as at
// Close(), so that the board takes its caller back.
#include <sys/socket.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/link/link_fd.h"
#include "platform/link/link_telnet_codec.h"

namespace plat {

class SocketLink : public FdLink {
 public:
  // fd < 0: nothing connected yet (see Connect). askCharset: a telnet link also asks the client
  // of its character set, for an auto character set. A telnet link sends its offers on
  // connecting unless told that the options have been negotiated already (offers false); the
  // character-set questions go out in either case.
  SocketLink(int fd, bool owned, bool telnet, const std::string& what, bool askCharset = false,
             bool offers = true);
  ~SocketLink() override;

 protected:
  // Serves fd from now on; a telnet link sends its offers at once.
  void Connect(int fd, bool owned);
  void Decode(const uint8_t* data, std::size_t n, std::string& input) override;
  void Encode(std::string_view data, std::string& queue) override;
  const TelnetCharsetProbe* CharsetProbe() const override {
    return telnet_ ? telnet_->CharsetProbe() : nullptr;
  }

 private:
  std::unique_ptr<TelnetCodec> telnet_;
  bool offers_ = true;
};

// "127.0.0.1:2323", "[::1]:2323"; empty for a socket without an address (a socketpair).
std::string PeerText(int fd);
std::string LocalText(int fd);
// True when fd is a connected stream socket; otherwise *error says what it is.
bool IsConnectedSocket(int fd, std::string* error);
// A socket connected to host:port, or -1 with *error set.
int ConnectTcp(const std::string& host, uint16_t port, int timeoutMs, std::string* error);
// "host:port", an IPv6 address in brackets.
std::string HostPortText(const std::string& host, uint16_t port);
// Tries each address that host:port stands for: a new non-blocking stream socket for each is
// handed to setUp, which answers 0 when it is ready for use, else an errno (and the socket is
// closed). The first ready socket, or -1 with *error set to "<doing> <host:port>: <reason>".
int OpenStreamSocket(const std::string& host, uint16_t port, bool passive, const std::string& doing,
                     const std::function<int(int fd, const sockaddr* addr, socklen_t len)>& setUp,
                     std::string* error);

}  // namespace plat
