#pragma once
// The caller on standard input and output: a pipe pair or a pseudo-terminal that a BBS package
// runs the door on, 8 bits clean and without telnet.
//
// A terminal is put in raw mode (no echo, no line editing, no signals from keys, no CR/LF
// translation) and given back its own modes at Close() or at the hang-up. The descriptors are
// opened again as files of their own where possible, so that making them non-blocking does not
// change the files the BBS package shares with the door. SIGHUP, end of file or a write error
// is a lost carrier. Lowering DTR puts /dev/null in place of the door's standard input and
// output (and of standard error when that is the same file as standard output): the package
// sees the door's line drop.
#include <termios.h>

#include <vector>

#include "platform/link/link_fd.h"

namespace plat {

class StdioLink : public FdLink {
 public:
  // inFd and outFd are the caller's channel (0 and 1 for the door); errFd, when it is the same
  // file as outFd, is closed with it at the hang-up.
  StdioLink(int inFd = 0, int outFd = 1, int errFd = 2);
  ~StdioLink() override;
  bool Carrier() override;

 protected:
  void HangUp() override;
  void Restore() override;

 private:
  struct Saved {
    int fd;              // the descriptor whose terminal or flags were changed
    bool modes = false;  // termios saved in `termios`
    termios modesSaved{};
    int flags = -1;  // file status flags to put back, or -1
  };
  int Prepare(int fd, int accessMode);
  void MakeRaw(int fd);

  int givenIn_, givenOut_, givenErr_;
  std::vector<Saved> saved_;
  std::vector<int> reopened_;
  bool restored_ = false;
  int fatalSlot_ = -1;
};

// Puts back the terminal modes a StdioLink changed, from a fatal-signal handler: it only calls
// tcsetattr, which is safe there. A normal end restores them through Close().
void RestoreStdioModesFromSignal();

}  // namespace plat
