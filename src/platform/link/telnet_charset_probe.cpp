/*
 * Turns a telnet client's option replies into one choice between UTF-8 and CP437. Negotiation()
 * sends a question when the client agrees to its option, and Subnegotiation() reads the answer and
 * passes it to Charset() or Environment() where it needs parsing. Each question has its own Ask
 * state, which moves only forward, so a repeated reply cannot send it again. Bytes for the client
 * are appended to the caller's wire string. Choice() and Reason() work from the stored answers and
 * must test them in the same order, or the reason shown would not match the choice.
 */
#include "platform/link/telnet_charset_probe.h"

namespace plat {
namespace {

constexpr uint8_t kIac = 255, kSb = 250, kSe = 240;
constexpr uint8_t kWill = 251, kWont = 252, kDo = 253, kDont = 254;
// TTYPE and NEW-ENVIRON
constexpr uint8_t kIs = 0, kSend = 1, kInfo = 2;
// These share values with the commands above, so position decides: the first payload byte is the
// command, and the bytes after it are read as markers.
constexpr uint8_t kVar = 0, kValue = 1, kEsc = 2, kUserVar = 3;
// CHARSET
constexpr uint8_t kRequest = 1, kAccepted = 2, kRejected = 3, kTtableIs = 4, kTtableRejected = 5;

// A name a client sends is shown to the sysop: printable ASCII only, and not much of it.
constexpr std::size_t kShownLength = 40;

std::string Shown(std::string_view text) {
  std::string shown;
  for (char c : text)
    if (c >= 0x20 && c < 0x7F && shown.size() < kShownLength) shown += c;
  return shown;
}

void AppendSubnegotiation(uint8_t option, std::string_view payload, std::string& wire) {
  wire += static_cast<char>(kIac);
  wire += static_cast<char>(kSb);
  wire += static_cast<char>(option);
  // A 255 inside the payload is doubled, or the client would take it for the start of a command.
  for (char c : payload) {
    if (static_cast<uint8_t>(c) == kIac) wire += c;
    wire += c;
  }
  wire += static_cast<char>(kIac);
  wire += static_cast<char>(kSe);
}

}  // namespace

void TelnetCharsetProbe::Negotiation(uint8_t command, uint8_t option, std::string& wire) {
  if (Settled()) return;
  using namespace std::string_literals;
  if (option == kCharset) {
    if (command == kDo && charset_ == Ask::kNotYet) {
      AppendSubnegotiation(kCharset, "\x01;UTF-8;IBM437;CP437"s, wire);
      charset_ = Ask::kAsked;
    } else if (command == kDont) {
      // A refusal ends the question whether or not it was sent, so a later DO finds kDone and
      // sends nothing.
      charset_ = Ask::kDone;
    }
  } else if (option == kTtype) {
    if (command == kWill && ttype_ == Ask::kNotYet) {
      AppendSubnegotiation(kTtype, std::string(1, static_cast<char>(kSend)), wire);
      ttype_ = Ask::kAsked;
    } else if (command == kWont) {
      ttype_ = Ask::kDone;
    }
  } else if (option == kNewEnviron) {
    if (command == kWill && environ_ == Ask::kNotYet) {
      // SEND (1), then three names each led by USERVAR (3); the reply may mark them as VAR or
      // USERVAR, and Environment() takes both.
      AppendSubnegotiation(kNewEnviron, "\x01\x03LC_ALL\x03LC_CTYPE\x03LANG"s, wire);
      environ_ = Ask::kAsked;
    } else if (command == kWont) {
      environ_ = Ask::kDone;
    }
  }
}

void TelnetCharsetProbe::Subnegotiation(uint8_t option, std::string_view payload,
                                        std::string& wire) {
  // Everything below reads payload[0].
  if (payload.empty()) return;
  if (option == kCharset) {
    // Comes before the Settled() test because Charset() makes its own checks.
    Charset(payload, wire);
  } else if (Settled()) {
    return;
  } else if (option == kTtype && ttype_ == Ask::kAsked && payload[0] == kIs) {
    terminalType_ = Shown(payload.substr(1));
    ttype_ = Ask::kDone;
  } else if (option == kNewEnviron && environ_ == Ask::kAsked &&
             (payload[0] == kIs || payload[0] == kInfo)) {
    Environment(payload.substr(1));
    // INFO is read but leaves the question open, so a later IS can still replace its values.
    if (payload[0] == kIs) environ_ = Ask::kDone;
  }
}

void TelnetCharsetProbe::Charset(std::string_view payload, std::string& wire) {
  const uint8_t what = static_cast<uint8_t>(payload[0]);
  std::string_view rest = payload.substr(1);
  if (what == kRequest) {
    // A request of the client's own is answered unless ours is out (then the server's wins
    // and the client answers ours), and only until the choice is made: it stays for the call.
    if (charset_ == Ask::kAsked || Settled()) return;
    // Skips the eight-character marker and the one byte after it. If nothing follows the marker,
    // skipping 8 leaves an empty list, which is rejected below; skipping 9 would throw.
    if (rest.substr(0, 8) == "[TTABLE]") rest = rest.substr(rest.size() > 8 ? 9 : 8);
    std::string chosen;
    if (!rest.empty()) {
      const char sep = rest[0];
      // The first byte of the list is its separator, and the first known name wins. For "
      // ISO-8859-1 UTF-8" the separator is a space, the name at 1 to 10 is unknown, and the search
      // goes on at 12, where "UTF-8" is chosen.
      for (std::size_t at = 1; at <= rest.size() && chosen.empty();) {
        std::size_t end = rest.find(sep, at);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view name = rest.substr(at, end - at);
        if (NamesUtf8(name) || NamesCp437(name)) chosen = std::string(name);
        at = end + 1;
      }
    }
    // A rejection leaves charset_ as it was, so the door's own question can still go out on a
    // later DO.
    if (chosen.empty()) {
      AppendSubnegotiation(kCharset, std::string(1, static_cast<char>(kRejected)), wire);
      return;
    }
    AppendSubnegotiation(kCharset, static_cast<char>(kAccepted) + chosen, wire);
    accepted_ = true;
    acceptedSet_ = NamesUtf8(chosen) ? CallerCharset::kUtf8 : CallerCharset::kCp437;
    acceptedName_ = Shown(chosen);
    charset_ = Ask::kDone;
    return;
  }
  if (charset_ != Ask::kAsked) return;
  if (what == kAccepted && (NamesUtf8(rest) || NamesCp437(rest))) {
    accepted_ = true;
    acceptedSet_ = NamesUtf8(rest) ? CallerCharset::kUtf8 : CallerCharset::kCp437;
    acceptedName_ = Shown(rest);
  } else if (what == kTtableIs) {
    AppendSubnegotiation(kCharset, std::string(1, static_cast<char>(kTtableRejected)), wire);
  }
  charset_ = Ask::kDone;  // accepted, rejected, or an answer to nothing we asked
}

// IS or INFO: a list of VAR or USERVAR, a name, and VALUE with a value unless it is undefined.
// ESC makes the byte after it part of the name or value.
void TelnetCharsetProbe::Environment(std::string_view list) {
  std::string name, value;
  bool inName = false, inValue = false;
  // Stores the entry just finished. It runs at each new marker and once after the loop, as nothing
  // marks the end of the last entry. A name without a value stores an empty string, which Locale()
  // passes over as unset.
  auto keep = [&] {
    if (!inName && !inValue) return;
    if (name == "LC_ALL") lcAll_ = Shown(value);
    else if (name == "LC_CTYPE") lcCtype_ = Shown(value);
    else if (name == "LANG") lang_ = Shown(value);
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(list[i]);
    if (b == kVar || b == kUserVar) {
      keep();
      name.clear();
      value.clear();
      inName = true;
      inValue = false;
      continue;
    }
    if (b == kValue) {
      if (inName) inName = false, inValue = true;
      continue;
    }
    // The escaped byte is taken after the marker tests, so it is stored even if it equals one of
    // them.
    if (b == kEsc) {
      if (i + 1 >= list.size()) break;
      b = static_cast<uint8_t>(list[++i]);
    }
    std::string& field = inName ? name : value;
    // Bytes past the limit are dropped but still scanned, so the next marker is found. A UTF-8
    // suffix beyond 40 bytes is therefore lost and does not count.
    if ((inName || inValue) && field.size() < kShownLength) field += static_cast<char>(b);
  }
  keep();
}

bool TelnetCharsetProbe::Settled() const {
  // An accepted set ends the wait even while the other two questions are open.
  return accepted_ || (charset_ == Ask::kDone && ttype_ == Ask::kDone && environ_ == Ask::kDone);
}

namespace {

// The locale variable a C library would read for the character set, and its value.
std::pair<std::string, std::string> Locale(const std::string& lcAll, const std::string& lcCtype,
                                           const std::string& lang) {
  if (!lcAll.empty()) return {"LC_ALL", lcAll};
  if (!lcCtype.empty()) return {"LC_CTYPE", lcCtype};
  if (!lang.empty()) return {"LANG", lang};
  return {};
}

}  // namespace

CallerCharset TelnetCharsetProbe::Choice() const {
  if (accepted_) return acceptedSet_;
  // Only the first variable that is set counts: LC_ALL "C" with LANG "en_US.UTF-8" gives CP437.
  // Called before Settled(), this judges by what has come so far.
  if (NamesUtf8(terminalType_) || NamesUtf8(Locale(lcAll_, lcCtype_, lang_).second))
    return CallerCharset::kUtf8;
  return CallerCharset::kCp437;
}

std::string TelnetCharsetProbe::Reason() const {
  if (accepted_) return "the client accepted CHARSET " + acceptedName_;
  if (NamesUtf8(terminalType_)) return "the client's terminal type is " + terminalType_;
  auto [variable, value] = Locale(lcAll_, lcCtype_, lang_);
  if (!variable.empty()) return "the client's " + variable + " is " + value;
  return "the client named no character set";
}

}  // namespace plat
