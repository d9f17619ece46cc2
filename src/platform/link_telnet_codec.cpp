#include "platform/link_telnet_codec.h"

#include <libtelnet.h>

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

}  // namespace

TelnetCodec::TelnetCodec() : telnet_(telnet_init(kOptions, &TelnetCodec::OnEvent, 0, this)) {}

TelnetCodec::~TelnetCodec() {
  if (telnet_) telnet_free(telnet_);
}

void TelnetCodec::Start(std::string& wire) {
  wire_ = &wire;
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(telnet_, TELNET_WILL, TELNET_TELOPT_SGA);
  wire_ = nullptr;
}

void TelnetCodec::Receive(const uint8_t* data, std::size_t n, std::string& input,
                          std::string& wire) {
  input_ = &input;
  wire_ = &wire;
  std::string bytes(reinterpret_cast<const char*>(data), n);
  Defuse(bytes);
  telnet_recv(telnet_, bytes.data(), bytes.size());
  input_ = nullptr;
  wire_ = nullptr;
}

void TelnetCodec::Send(std::string_view data, std::string& wire) {
  wire_ = &wire;
  telnet_send(telnet_, data.data(), data.size());
  wire_ = nullptr;
}

// The door takes part in no sub-negotiation, but libtelnet acts on some by itself: after one of
// COMPRESS2 it inflates everything that follows, so a client could make the caller's keys vanish
// into zlib, and it parses the ones of TTYPE, ENVIRON, NEW-ENVIRON, ZMP and MSSP, where a
// malformed one makes the keys after it depend on how the bytes were cut into reads. Every
// sub-negotiation therefore gets an unassigned option number and is dropped like any other. The
// scan follows the commands across reads, exactly as libtelnet parses them.
void TelnetCodec::Defuse(std::string& bytes) {
  auto afterIac = [](uint8_t b) {
    if (b == TELNET_SB) return Scan::kSbOption;
    return b >= TELNET_WILL && b <= TELNET_DONT ? Scan::kOption : Scan::kData;
  };
  for (char& c : bytes) {
    const uint8_t b = static_cast<uint8_t>(c);
    switch (scan_) {
      case Scan::kData:
        if (b == TELNET_IAC) scan_ = Scan::kIac;
        break;
      case Scan::kIac: scan_ = afterIac(b); break;  // IAC IAC is a data byte: afterIac gives kData
      case Scan::kOption: scan_ = Scan::kData; break;
      case Scan::kSbOption:
        c = static_cast<char>(kUnassignedOption);
        scan_ = Scan::kSbData;
        break;
      case Scan::kSbData:
        if (b == TELNET_IAC) scan_ = Scan::kSbIac;
        break;
      // Inside a sub-negotiation IAC IAC is data and IAC SE ends it; IAC and anything else ends it
      // too, and the byte is read as the command after an IAC.
      case Scan::kSbIac:
        scan_ = b == TELNET_IAC ? Scan::kSbData : b == TELNET_SE ? Scan::kData : afterIac(b);
        break;
    }
  }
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
