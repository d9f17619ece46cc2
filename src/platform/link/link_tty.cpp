/*
 * Opens a serial device in raw mode, hands its descriptor to the FdLink base, and answers for what
 * only a terminal knows: carrier, DTR, saved settings and queued output. The constructor asks once
 * whether modem lines can be read, and that answer picks the path in LineUp() and SetDtr(). The
 * old settings are read before any change and put back while the descriptor is still open.
 */
#include "platform/link/link_tty.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat {

speed_t SpeedForRate(int32_t rate) {
  switch (rate) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return 0;
  }
}

std::unique_ptr<TtyLink> TtyLink::Open(const std::string& device, int32_t rate,
                                       std::string* error) {
  // O_NONBLOCK keeps open() from waiting for a carrier, as CLOCAL is not set yet; O_NOCTTY keeps
  // the device from becoming the controlling terminal.
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = "Cannot open " + device + ": " + std::strerror(errno);
    return nullptr;
  }
  termios saved{};
  if (!isatty(fd) || tcgetattr(fd, &saved) != 0) {
    if (error) *error = device + " is not a serial device";
    close(fd);
    return nullptr;
  }
  termios raw = saved;
  cfmakeraw(&raw);
  raw.c_cflag |= CREAD | CLOCAL | CRTSCTS;  // DCD is read as a modem line, not by the driver
  raw.c_cflag &= ~HUPCL;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Zero skips both calls: 14400 has no entry, so the speed copied from saved stays.
  if (speed_t speed = SpeedForRate(rate)) {
    cfsetispeed(&raw, speed);
    cfsetospeed(&raw, speed);
  }
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    if (error) *error = "Cannot set up " + device + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<TtyLink>(new TtyLink(fd, device, saved));
}

TtyLink::TtyLink(int fd, const std::string& device, const termios& saved)
    : FdLink(LinkIdent("tty " + device)), saved_(saved) {
  Attach(fd, fd, false, true);
  int lines = 0;
  modemLines_ = ioctl(fd, TIOCMGET, &lines) == 0;
}

// Close() runs here because virtual calls from the base destructor would no longer reach this
// class's overrides.
TtyLink::~TtyLink() { Close(); }

bool TtyLink::LineUp() {
  if (!modemLines_ || inFd_ < 0) return true;
  int lines = 0;
  if (ioctl(inFd_, TIOCMGET, &lines) != 0) return false;
  return (lines & TIOCM_CD) != 0;
}

void TtyLink::SetDtr(bool raised) {
  if (!modemLines_) {
    FdLink::SetDtr(raised);  // nothing to signal with: the line is closed
    return;
  }
  if (inFd_ < 0) return;
  // Waiting output goes first, since dropping DTR can make a modem hang up.
  if (!raised) Flush();
  int dtr = TIOCM_DTR;
  ioctl(inFd_, raised ? TIOCMBIS : TIOCMBIC, &dtr);
}

void TtyLink::HangUp() {
  Restore();
  close(inFd_);
  inFd_ = outFd_ = -1;
}

void TtyLink::Restore() {
  if (restored_ || inFd_ < 0) return;
  // Set before the call, so restoring is tried once even if it fails.
  restored_ = true;
  tcsetattr(inFd_, TCSANOW, &saved_);
}

bool TtyLink::DeviceBusy() {
  int queued = 0;
  return inFd_ >= 0 && ioctl(inFd_, TIOCOUTQ, &queued) == 0 && queued > 0;
}

}  // namespace plat
