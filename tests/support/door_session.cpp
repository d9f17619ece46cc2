/*
 * Runs the built door as a child process with its descriptors laid out as the test asks, and
 * collects its exit code and standard error. Start forks and arranges the descriptors before the
 * program is executed, Wait reaps the child or kills it at the deadline, and the destructor leaves
 * neither a process nor the error file's descriptor behind. The rest makes connections for the
 * caller's side and writes a note for the door to find.
 */
#include "support/door_session.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/config_record.h"
#include "formats/note_record.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/process_runner.h"

using formats::NewNoteRecord;
using formats::NoteBytes;
using formats::NoteRecord;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

DoorProcess::~DoorProcess() {
  // With a timeout of 0 a door still running is killed and reaped at once.
  if (pid_ > 0) Wait(0);
  if (errFd_ >= 0) close(errFd_);
}

bool DoorProcess::Start(const DoorHome& home, const DoorStart& start) {
  // Standard error goes to a file of its own, which never fills up as a pipe would while the
  // test is busy with the caller's side.
  bool keepErr = start.fds.find(2) == start.fds.end();
  if (keepErr) {
    char name[] = "/tmp/brimlet_err.XXXXXX";
    errFd_ = mkostemp(name, O_CLOEXEC);
    if (errFd_ < 0) return false;
    // The open descriptor keeps the file alive without its name, so it vanishes when the last copy
    // is closed.
    unlink(name);
  }

  std::string program = BuiltProgram("brimlet");
  std::vector<std::string> args{"/D:" + (start.drop.empty() ? home.drop : start.drop)};
  if (!start.link.empty()) args.push_back("--link=" + start.link);
  args.insert(args.end(), start.extraArgs.begin(), start.extraArgs.end());
  std::vector<std::string> env{"QUVEL=" + home.dir};
  env.insert(env.end(), start.env.begin(), start.env.end());
  ProgramLaunch launch(program, home.dir, args, env);

  pid_ = fork();
  if (pid_ == 0) {
    // A process must lead its session to take a controlling terminal, which the TIOCSCTTY below
    // relies on.
    setsid();
    std::map<int, int> fds = start.fds;
    if (keepErr) fds[2] = errFd_;
    int devNull = open("/dev/null", O_RDWR);
    for (int n : {0, 1, 2})
      if (fds.find(n) == fds.end()) fds[n] = devNull;
    // Out of the way first, so that no source is overwritten by another's target.
    std::map<int, int> moved;
    // With {0: 1, 1: 0}, copying 1 onto 0 directly would lose the old 0 before it reached 1;
    // copies from 200 up avoid that.
    for (auto [target, source] : fds) moved[target] = fcntl(source, F_DUPFD, 200);
    // dup2 clears close-on-exec on the target, so ends the test opened with O_CLOEXEC still reach
    // the door.
    for (auto [target, source] : moved) dup2(source, target);
    // Nothing else of the test's reaches the door: a stray copy of a caller's end (the master
    // of a pseudo-terminal, the other end of a pipe) would keep its line from ever dropping.
    for (int fd = 3; fd < 1024; ++fd)
      if (fds.find(fd) == fds.end()) close(fd);
    // This has to follow the dup2 calls, as only then is descriptor 0 the caller's terminal.
    if (start.controllingTty) ioctl(0, TIOCSCTTY, 0);
    launch.Exec();
  }
  return pid_ > 0;
}

const std::string& DoorProcess::Err() {
  err_.clear();
  if (errFd_ < 0) return err_;
  char buf[4096];
  ssize_t n;
  // The door shares this file's offset through the inherited descriptor; pread leaves it alone,
  // where read would move the place of the door's next write.
  for (off_t at = 0; (n = pread(errFd_, buf, sizeof buf, at)) > 0; at += n)
    err_.append(buf, static_cast<std::size_t>(n));
  return err_;
}

int DoorProcess::Wait(int timeoutMs) {
  // pid_ is reset once the child is reaped, so a second Wait returns -1 and cannot signal a
  // process that was given the same number.
  if (pid_ <= 0) return -1;
  int64_t deadline = NowMs() + timeoutMs;
  int status = 0;
  for (;;) {
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) break;
    if (NowMs() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    usleep(5000);
  }
  pid_ = -1;
  // A door ended by a signal also gives -1, as it has no exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int ConnectLoopback(int port, int timeoutMs) {
  int64_t deadline = NowMs() + timeoutMs;
  for (;;) {
    // Each try takes a new socket, because the state of one whose connect failed is not specified.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    close(fd);
    if (NowMs() >= deadline) return -1;
    usleep(20000);
  }
}

void WriteCurrentNote(const DoorHome& home, const std::string& line) {
  NoteRecord note = NewNoteRecord("Brimlet", "0.60");
  note.AuthorName = "JOHN DOE";
  note.NoteLines[0] = line;
  // Matches the single line filled in above.
  note.LineCount = 1;
  note.Verb = "says";
  note.DateWritten = "03-04-94";
  note.TimeWritten = "9:30am";
  NoteBytes bytes = note.ToBytes();
  WriteFile(home.dir + "/BRIMLET.DAT", std::string(bytes.begin(), bytes.end()));
}

SocketPair::SocketPair() {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) == 0) {
    caller = sv[0];
    door = sv[1];
  }
}

SocketPair::~SocketPair() {
  if (caller >= 0) close(caller);
  if (door >= 0) close(door);
}

void SocketPair::HandedOver() {
  close(door);
  // Keeps the destructor from closing this number again, which by then may belong to another
  // descriptor.
  door = -1;
}
