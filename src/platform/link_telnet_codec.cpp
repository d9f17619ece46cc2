#include "platform/link_telnet_codec.h"

#include <libtelnet.h>

namespace plat {
namespace {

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
  telnet_recv(telnet_, reinterpret_cast<const char*>(data), n);
  input_ = nullptr;
  wire_ = nullptr;
}

void TelnetCodec::Send(std::string_view data, std::string& wire) {
  wire_ = &wire;
  telnet_send(telnet_, data.data(), data.size());
  wire_ = nullptr;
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
    case TELNET_EV_DATA:
      codec->Data(event->data.buffer, event->data.size);
      break;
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
    default:
      break;  // every other command, and libtelnet's warnings, are dropped
  }
}

}  // namespace plat
