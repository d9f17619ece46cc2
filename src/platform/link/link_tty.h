#pragma once
// tty:DEVICE: a modem or null-modem cable on a serial device. The device is set to raw 8-bit
// mode at the connect rate when that is a standard rate (otherwise its speed is left as set),
// DCD is the carrier and FOSSIL 06h lowers and raises DTR. HUPCL is cleared so that the door's
// end does not hang up a caller who goes back to the BBS. A device without modem lines (a
// pseudo-terminal standing in for a cable) has the open line as its carrier, and lowering DTR
// closes it. The device's own settings are put back at Close().
#include <termios.h>

#include <memory>
#include <string>

#include "platform/link/link_fd.h"

namespace plat {

class TtyLink : public FdLink {
 public:
  static std::unique_ptr<TtyLink> Open(const std::string& device, int32_t rate, std::string* error);
  ~TtyLink() override;
  void SetDtr(bool raised) override;
  bool HasModemLines() const { return modemLines_; }
  // DCD going down wakes no wait: a waiting program looks at it once a second.
  int RecheckMs() const override {
    const int typing = FdLink::RecheckMs();
    if (!modemLines_) return typing;
    return typing >= 0 && typing < 1000 ? typing : 1000;
  }

 protected:
  bool LineUp() override;
  void HangUp() override;
  void Restore() override;
  bool DeviceBusy() override;

 private:
  TtyLink(int fd, const std::string& device, const termios& saved);

  termios saved_;
  bool modemLines_ = false;
  bool restored_ = false;
};

// The termios speed for a standard rate in bits per second, or 0 when there is none.
speed_t SpeedForRate(int32_t rate);

}  // namespace plat
