#include "platform/link/link_fd.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/link/telnet_charset_probe.h"
#include "platform/would_block.h"

namespace plat {

std::string LinkIdent(const std::string& what) { return "Brimlet Linux FOSSIL (" + what + ")"; }

int64_t LinkNowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

FdLink::FdLink(std::string ident) : ident_(std::move(ident)) { IgnoreBrokenPipes(); }

FdLink::~FdLink() { Close(); }

void FdLink::Attach(int inFd, int outFd, bool socket, bool owned) {
  inFd_ = inFd;
  outFd_ = outFd;
  socket_ = socket;
  owned_ = owned;
  lost_ = false;
  readable_ = true;
  // The clock reads whole milliseconds, rounded down: one more keeps the client's second from
  // ending a fraction of a millisecond short.
  charsetDeadlineMs_ = LinkNowMs() + kCharsetAnswerMs + 1;
}

void FdLink::SetCharset(CallerCharset charset, std::function<void(const std::string&)> say,
                        std::function<void(CallerCharset, const std::string&)> sayLate) {
  charset_ = outCharset_ = charset;
  askedAuto_ = charset == CallerCharset::kAuto;
  expansion_ = charset == CallerCharset::kUtf8 || charset == CallerCharset::kAuto ? 3 : 1;
  sayCharset_ = std::move(say);
  sayLate_ = std::move(sayLate);
}

void FdLink::SettleCharset() {
  std::string how;
  if (charset_ == CallerCharset::kAuto) {
    const TelnetCharsetProbe* probe = CharsetProbe();
    while (probe && !lost_ && inFd_ >= 0 && !probe->Settled()) {
      int64_t left = charsetDeadlineMs_ - LinkNowMs();
      if (left <= 0) break;
      pollfd p{inFd_, POLLIN, 0};
      int r = poll(&p, 1, static_cast<int>(left));
      if (r < 0 && errno != EINTR) break;
      if (r > 0) Polled(p.revents, 0);  // the client's answers go out as they are read
    }
    charset_ = outCharset_ = probe ? probe->Choice() : CallerCharset::kCp437;
    expansion_ = charset_ == CallerCharset::kUtf8 ? 3 : 1;
    // A question still open may yet be answered: the client then believes what it accepted.
    if (probe && !probe->Accepted() && !probe->Settled()) watchLate_ = true;
    how = probe ? " (auto: " + probe->Reason() + ")" : " (auto: this link cannot ask the caller)";
    std::string held;
    held.swap(undecided_);
    if (charset_ == CallerCharset::kUtf8) RefuseTyping(utf8In_.Feed(held, input_));
    else input_ += held;
  }
  if (!sayCharset_) return;
  auto say = std::move(sayCharset_);
  sayCharset_ = nullptr;
  say("Caller character set: " + CallerCharsetName(charset_) + how);
}

void FdLink::Decode(const uint8_t* data, std::size_t n, std::string& input) {
  input.append(reinterpret_cast<const char*>(data), n);
}

void FdLink::Encode(std::string_view data, std::string& queue) { queue.append(data); }

void FdLink::Transmit(uint8_t ch) {
  char c = static_cast<char>(ch);
  Transmit(std::string_view(&c, 1));
}

void FdLink::Transmit(std::string_view text) {
  if (lost_ || outFd_ < 0) return;
  if (charset_ == CallerCharset::kAuto) SettleCharset();
  if (outPending_) {
    // A set agreed late is sent from the next clear screen on: no screen is half in each.
    const std::size_t clear = text.find("\x1b[2J");
    if (clear != std::string_view::npos) {
      EncodeOut(text.substr(0, clear));
      outCharset_ = charset_;
      outPending_ = false;
      expansion_ = outCharset_ == CallerCharset::kUtf8 ? 3 : 1;
      text.remove_prefix(clear);
    }
  }
  EncodeOut(text);
  if (queue_.size() >= kFlushAt * expansion_) Flush();
  if (queue_.size() >= kQueueLimit * expansion_) WaitForRoom(false);
}

void FdLink::EncodeOut(std::string_view text) {
  if (outCharset_ == CallerCharset::kUtf8) {
    utf8Out_.clear();
    AppendCp437AsUtf8(text, utf8Out_);
    Encode(utf8Out_, queue_);
  } else {
    Encode(text, queue_);
  }
}

void FdLink::QueueAnswer(std::string_view bytes) {
  queue_.append(bytes);
  Flush();
  if (queue_.size() >= kQueueLimit * expansion_) WaitForRoom(true);
}

// A FOSSIL waits for room in its buffer. A slow caller is waited for as long as the bytes keep
// going; one who has stopped reading must not hold the program for ever, so when nothing has
// gone for the drain timeout the queue is given up, as Drain() gives it up, or the caller with it.
void FdLink::WaitForRoom(bool loseCaller) {
  int64_t deadline = LinkNowMs() + drainMs_;
  while (!lost_ && queue_.size() >= kQueueLimit * expansion_) {
    if (!WaitWritable(deadline)) {
      if (loseCaller) Lose();
      queue_.clear();
      return;
    }
    std::size_t before = queue_.size();
    Flush();
    if (queue_.size() < before) deadline = LinkNowMs() + drainMs_;
  }
}

ssize_t FdLink::WriteSome(const char* data, std::size_t n) {
  if (socket_) return send(outFd_, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
  return write(outFd_, data, n);
}

void FdLink::Flush() {
  std::size_t done = 0;
  while (!lost_ && outFd_ >= 0 && done < queue_.size()) {
    ssize_t n = WriteSome(queue_.data() + done, queue_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && WouldBlock(errno)) {
      break;
    } else {
      Lose();
      return;
    }
  }
  queue_.erase(0, done);
}

bool FdLink::WaitWritable(int64_t deadlineMs) {
  for (;;) {
    if (lost_ || outFd_ < 0) return false;
    int64_t left = deadlineMs - LinkNowMs();
    if (left <= 0) return false;
    pollfd p{outFd_, POLLOUT, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
      Lose();
      return false;
    }
    return true;
  }
}

void FdLink::Drain() {
  Flush();
  int64_t deadline = LinkNowMs() + drainMs_;
  while (!lost_ && !queue_.empty()) {
    if (!WaitWritable(deadline)) break;
    Flush();
  }
  // What a caller did not take in time is given up: the next wait must not start again.
  queue_.clear();
  while (!lost_ && DeviceBusy() && LinkNowMs() < deadline) {
    timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

void FdLink::Fill() {
  if (lost_ || inFd_ < 0) return;
  if (input_.size() - inputPos_ >= kInputLimit) return;
  if (inputPos_ >= kFlushAt || inputPos_ == input_.size()) {  // what was taken is let go
    input_.erase(0, inputPos_);
    inputPos_ = 0;
  }
  uint8_t buf[4096];
  for (;;) {
    ssize_t n = socket_ ? recv(inFd_, buf, sizeof buf, MSG_DONTWAIT) : read(inFd_, buf, sizeof buf);
    if (n > 0) {
      // A full buffer may have left more behind; a short read took all there was.
      readable_ = static_cast<std::size_t>(n) == sizeof buf;
      TakeIn(buf, static_cast<std::size_t>(n));
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && WouldBlock(errno)) {
      readable_ = false;
      return;
    }
    Lose();  // end of file, or the line is gone (EIO on a hung-up terminal)
    return;
  }
}

// Today's terminal programs send DEL for Backspace, where a DOS terminal sent 8. The DEL is the
// byte on the line: a UTF-8 caller's house (the glyph of 7Fh) is a character and stays one.
void FdLink::TakeIn(const uint8_t* data, std::size_t n) {
  // A telnet client's late answer is read in Decode, and what follows it in the same read is
  // typed in the set it agreed: the bytes wait in decoded_ until that is known.
  std::string& into = charset_ == CallerCharset::kCp437 && !watchLate_ ? input_ : decoded_;
  if (&into == &decoded_) decoded_.clear();
  std::size_t from = into.size();
  Decode(data, n, into);
  std::replace(into.begin() + static_cast<std::ptrdiff_t>(from), into.end(), '\x7F', '\b');
  std::size_t refused = 0;
  if (&into == &input_) return;
  NoticeLateCharset();
  if (charset_ == CallerCharset::kCp437) input_ += decoded_;
  else if (charset_ == CallerCharset::kUtf8) refused = utf8In_.Feed(decoded_, input_);
  else if (charset_ == CallerCharset::kBoard)
    refused = boardIn_.Feed(decoded_, LinkNowMs(), input_);
  else if (undecided_.size() < kInputLimit) undecided_ += decoded_;
  RefuseTyping(refused);
}

// What the caller typed and the door can never be given vanishes: a bell says so, as a
// terminal's own bell answers a key it will not take. One for all a read brought.
void FdLink::RefuseTyping(std::size_t refused) {
  if (refused == 0 || lost_ || outFd_ < 0) return;
  Encode("\a", queue_);
}

// The client accepted a set after the choice was made (its answer came after the first second,
// or it asked of its own): it now reads and types in that set, so the link follows it, once.
// Nothing later changes it again, since the probe takes one answer to its question and answers
// no request of the client's once a set is accepted.
void FdLink::NoticeLateCharset() {
  if (!watchLate_) return;
  const TelnetCharsetProbe* probe = CharsetProbe();
  if (!probe || !probe->Settled()) return;
  watchLate_ = false;
  const CallerCharset late = probe->Choice();
  if (!probe->Accepted() || late == charset_) return;
  charset_ = late;
  utf8In_ = Utf8ToCp437();
  outPending_ = true;
  if (sayLate_)
    sayLate_(late, "Caller character set: " + CallerCharsetName(late) +
                       " from the next screen on (auto, late: " + probe->Reason() + ")");
  sayLate_ = nullptr;
}

std::string FdLink::CharsetName() {
  SettleCharset();
  return CallerCharsetName(charset_) + (askedAuto_ ? " (auto)" : "");
}

bool FdLink::TypingFromUtf8() {
  SettleCharset();
  return charset_ == CallerCharset::kUtf8 || charset_ == CallerCharset::kBoard;
}

int FdLink::RecheckMs() const {
  if (!boardIn_.Holding()) return -1;
  return static_cast<int>(std::max<int64_t>(boardIn_.DeadlineMs() - LinkNowMs(), 0));
}

void FdLink::Polled(short inputEvents, short outputEvents) {
  if (lost_) return;
  // A reader that went away shows on the output side before anything is written.
  if (outputEvents & (POLLERR | POLLHUP | POLLNVAL)) {
    Lose();
    return;
  }
  // Input, or a hang-up or an error on the input: the read tells which, and what the caller
  // sent before hanging up is still taken.
  if (inputEvents != 0) {
    readable_ = true;
    Fill();
  }
}

bool FdLink::DataReady() {
  if (inputPos_ == input_.size() && readable_) Fill();
  if (inputPos_ == input_.size() && boardIn_.Holding()) boardIn_.Expire(LinkNowMs(), input_);
  return inputPos_ < input_.size();
}

bool FdLink::Carrier() {
  if (!lost_ && !LineUp()) Lose();
  return !lost_;
}

uint8_t FdLink::Receive() {
  if (!DataReady()) return 0;
  return static_cast<uint8_t>(input_[inputPos_++]);
}

// Everything the caller typed ahead goes, not only what was read so far; a caller who floods
// the line cannot hold the program here (the reads are bounded).
void FdLink::PurgeInput() {
  for (int reads = 0; reads < 64; ++reads) {
    input_.clear();
    inputPos_ = 0;
    Fill();
    if (input_.empty()) break;
  }
  input_.clear();
  inputPos_ = 0;
  boardIn_ = BoardTypingToCp437();
}

void FdLink::SetDtr(bool raised) {
  if (raised || lost_) return;
  Flush();
  HangUp();
  Lose();
}

void FdLink::Disconnect() {
  if (lost_) return;
  if (socket_ && !owned_ && inFd_ >= 0) shutdown(inFd_, SHUT_RDWR);
  SetDtr(false);
}

// Only a connection the link opened itself is dropped: a socket the program was handed is the
// board's relay to the caller, and the board decides what comes after the door.
void FdLink::HangUp() {
  if (socket_ && owned_ && inFd_ >= 0) shutdown(inFd_, SHUT_RDWR);
}

void FdLink::Lose() {
  lost_ = true;
  queue_.clear();
}

void FdLink::Close() {
  if (closed_) return;
  closed_ = true;
  // The last words (a farewell after which the program simply ends) still reach a caller who
  // reads, within the drain timeout.
  if (!queue_.empty()) Drain();
  Restore();
  if (owned_) {
    if (inFd_ >= 0) close(inFd_);
    if (outFd_ >= 0 && outFd_ != inFd_) close(outFd_);
  }
  inFd_ = outFd_ = -1;
  lost_ = true;
  queue_.clear();
}

}  // namespace plat
