#include "platform/link/link_telnet_codec.h"

#include <libtelnet.h>

#include <bitset>

namespace plat {
namespace {

// An option number nobody has been given, which libtelnet treats like any unknown option.
constexpr uint8_t kUnassignedOption = 200;

const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

const telnet_telopt_t kOptionsAskingCharset[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TelnetCharsetProbe::kCharset, TELNET_WILL, TELNET_DO},
    {TelnetCharsetProbe::kTtype, TELNET_WONT, TELNET_DO},
    {TelnetCharsetProbe::kNewEnviron, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

}  // namespace

TelnetCodec::TelnetCodec(bool askCharset)
    : options_(askCharset ? kOptionsAskingCharset : kOptions) {
  telnet_ = telnet_init(options_, &TelnetCodec::OnEvent, 0, this);
  if (askCharset) probe_ = std::make_unique<TelnetCharsetProbe>();
}

TelnetCodec::~TelnetCodec() {
  if (telnet_) telnet_free(telnet_);
}

void TelnetCodec::Start(std::string& wire) {
  wire_ = &wire;
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  wire_ = nullptr;
  Ask(wire);
}

void TelnetCodec::Ask(std::string& wire) {
  if (!probe_) return;
  wire_ = &wire;
  telnet_negotiate(telnet_, TELNET_WILL, TelnetCharsetProbe::kCharset);
  telnet_negotiate(telnet_, TELNET_DO, TelnetCharsetProbe::kTtype);
  telnet_negotiate(telnet_, TELNET_DO, TelnetCharsetProbe::kNewEnviron);
  wire_ = nullptr;
}

void TelnetCodec::Receive(const uint8_t* data, std::size_t n, std::string& input,
                          std::string& wire) {
  input_ = &input;
  wire_ = &wire;
  std::string questions;
  questions_ = &questions;
  const std::string bytes = Filter(data, n);
  telnet_recv(telnet_, bytes.data(), bytes.size());
  wire += questions;
  questions_ = nullptr;
  input_ = nullptr;
  wire_ = nullptr;
}

void TelnetCodec::Send(std::string_view data, std::string& wire) {
  wire_ = &wire;
  telnet_send(telnet_, data.data(), data.size());
  wire_ = nullptr;
}

// A request the door's table refuses: every option the table does not list, and the sides of
// those it lists that the door does not take.
bool TelnetCodec::Refused(uint8_t command, uint8_t option) const {
  for (const telnet_telopt_t* o = options_; o->telopt >= 0; ++o)
    if (o->telopt == option)
      return command == TELNET_WILL ? o->him != TELNET_DO : o->us != TELNET_WILL;
  return true;
}

// What libtelnet is given of the caller's bytes. libtelnet answers an agreed option's requests
// only when its state changes, but a refused one every time it is asked: a client repeating
// IAC WILL 200 would have the door answer each, so a refused request is answered only once.
//
// The door takes part in no sub-negotiation, but libtelnet acts on some by itself: after one of
// COMPRESS2 it inflates everything that follows, so a client could make the caller's keys vanish
// into zlib, and it parses the ones of TTYPE, ENVIRON, NEW-ENVIRON, ZMP and MSSP, where a
// malformed one makes the keys after it depend on how the bytes were cut into reads. Every
// sub-negotiation therefore gets an unassigned option number and is dropped like any other. It
// is held here until it ends and handed on whole, or not at all when it grew past
// kMaxSubnegotiation: libtelnet's own buffer would give up at 16 KiB and read the rest as keys.
// The scan follows the commands across reads, exactly as libtelnet parses them; a command that
// a read cuts short is held until its end arrives. A codec that asks of the character set reads
// the answers on the way: each negotiation, and each whole sub-negotiation.
std::string TelnetCodec::Filter(const uint8_t* data, std::size_t n) {
  std::string out;
  out.reserve(n);
  auto afterIac = [this, &out](uint8_t b) {
    if (b == TELNET_SB || (b >= TELNET_WILL && b <= TELNET_DONT)) {
      held_ += static_cast<char>(b);
      scan_ = b == TELNET_SB ? Scan::kSbOption : Scan::kOption;
    } else {  // IAC IAC (a data byte) and every other command go on as they are
      out += held_;
      out += static_cast<char>(b);
      held_.clear();
      scan_ = Scan::kData;
    }
  };
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t b = data[i];
    switch (scan_) {
      case Scan::kData:
        if (b == TELNET_IAC) {
          held_ = static_cast<char>(TELNET_IAC);
          scan_ = Scan::kIac;
        } else {
          out += static_cast<char>(b);
        }
        break;
      case Scan::kIac: afterIac(b); break;
      case Scan::kOption: {
        const uint8_t command = static_cast<uint8_t>(held_[1]);
        if (probe_) probe_->Negotiation(command, b, *questions_);
        bool repeat = false;
        if (command == TELNET_WILL || command == TELNET_DO) {
          std::bitset<256>& refused = command == TELNET_WILL ? refusedWill_ : refusedDo_;
          repeat = refused[b];
          if (Refused(command, b)) refused[b] = true;
        }
        if (!repeat) {
          out += held_;
          out += static_cast<char>(b);
        }
        held_.clear();
        scan_ = Scan::kData;
        break;
      }
      case Scan::kSbOption:
        sbOption_ = b;
        held_ += static_cast<char>(kUnassignedOption);
        overlong_ = false;
        scan_ = Scan::kSbData;
        break;
      case Scan::kSbData:
        if (b == TELNET_IAC) scan_ = Scan::kSbIac;
        else HoldSubnegotiation("", b);
        break;
      // Inside a sub-negotiation IAC IAC is data and IAC SE ends it; IAC and anything else ends it
      // too, dropped, and the byte is read as the command after an IAC.
      case Scan::kSbIac:
        if (b == TELNET_IAC) {
          HoldSubnegotiation("\xFF", b);
          scan_ = Scan::kSbData;
        } else if (b == TELNET_SE) {
          if (!overlong_ && probe_) Subnegotiation();
          if (!overlong_) out += held_ + "\xFF\xF0";
          held_.clear();
          scan_ = Scan::kData;
        } else {
          held_ = static_cast<char>(TELNET_IAC);
          afterIac(b);
        }
        break;
    }
  }
  return out;
}

// The held IAC SB option and bytes, IAC IAC made one 0xFF again, for the probe.
void TelnetCodec::Subnegotiation() {
  std::string payload;
  for (std::size_t i = 3; i < held_.size(); ++i) {
    payload += held_[i];
    if (static_cast<uint8_t>(held_[i]) == TELNET_IAC) ++i;
  }
  probe_->Subnegotiation(sbOption_, payload, *questions_);
}

void TelnetCodec::HoldSubnegotiation(const char* before, uint8_t b) {
  if (overlong_) return;
  if (held_.size() >= kMaxSubnegotiation) {
    overlong_ = true;
    return;
  }
  held_ += before;
  held_ += static_cast<char>(b);
}

// A client ends a line with CR LF, or with CR NUL outside binary mode; both are one Enter.
void TelnetCodec::Data(const char* data, std::size_t n) {
  if (!input_) return;
  for (std::size_t i = 0; i < n; ++i) {
    char c = data[i];
    if (afterCr_ && (c == '\0' || c == '\n')) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    *input_ += c;
  }
}

void TelnetCodec::OnEvent(telnet_t*, telnet_event_t* event, void* self) {
  auto* codec = static_cast<TelnetCodec*>(self);
  switch (event->type) {
    case TELNET_EV_DATA: codec->Data(event->data.buffer, event->data.size); break;
    case TELNET_EV_SEND:
      if (codec->wire_) codec->wire_->append(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_WILL:
      if (event->neg.telopt == TELNET_TELOPT_BINARY) codec->binaryIn_ = true;
      break;
    case TELNET_EV_WONT:
      if (event->neg.telopt == TELNET_TELOPT_BINARY) codec->binaryIn_ = false;
      break;
    case TELNET_EV_DO:
      if (event->neg.telopt == TELNET_TELOPT_BINARY) codec->binaryOut_ = true;
      break;
    case TELNET_EV_DONT:
      if (event->neg.telopt == TELNET_TELOPT_BINARY) codec->binaryOut_ = false;
      break;
    default: break;  // every other command, and libtelnet's warnings, are dropped
  }
}

}  // namespace plat
