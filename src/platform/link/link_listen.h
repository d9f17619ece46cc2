#pragma once
// listen:[ADDR:]PORT: the door opens a telnet server of its own and serves the first client that
// connects, then lets nobody else in. Binding happens at once, so a port in use is reported
// before anything else; the wait for the caller comes with FOSSIL 04h (Init), asleep in poll(),
// after saying on which address the door waits. A key on the local keyboard gives the wait up:
// Init() then answers that no driver serves the port, and the carrier is gone.
#include <functional>
#include <memory>
#include <string>

#include "platform/link/link_socket.h"

namespace plat {

class ListenLink : public SocketLink {
 public:
  using Say = std::function<void(const std::string&)>;
  // The server on host:port, or nothing with *error set. Port 0 takes any free port.
  // askCharset: the client is asked of its character set once it has come.
  static std::unique_ptr<ListenLink> Open(const std::string& host, uint16_t port,
                                          std::string* error, bool askCharset = false);
  ~ListenLink() override;

  bool Init() override;
  // Waits for the caller (timeoutMs < 0: for ever); false when none came.
  bool WaitForCaller(int timeoutMs);
  uint16_t BoundPort() const { return boundPort_; }
  const std::string& Address() const { return address_; }
  void SetSay(Say say) { say_ = std::move(say); }
  void SetAcceptTimeoutMs(int ms) { acceptMs_ = ms; }
  // Input on this descriptor (the local keyboard) gives the wait up; -1 for none.
  void SetCancelFd(int fd) { cancelFd_ = fd; }

 protected:
  void Restore() override;

 private:
  ListenLink(int listenFd, bool askCharset);

  int listenFd_;
  uint16_t boundPort_ = 0;
  std::string address_;
  Say say_;
  int acceptMs_ = -1;
  int cancelFd_ = -1;
  bool connected_ = false;
};

}  // namespace plat
