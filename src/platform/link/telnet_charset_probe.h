#pragma once
// What a telnet client says of its character set, asked at the start of a call.
//
// Three questions go out with the door's offers (alone, on a socket a BBS package has
// negotiated on), and each answer is waited for at most until the link's deadline:
//   CHARSET (RFC 2066): the door offers WILL CHARSET; a client that answers DO gets a REQUEST
//     for "UTF-8", "IBM437" or "CP437", and the set it ACCEPTS decides at once.
//   TTYPE (RFC 1091): the terminal type, asked once; a type that names UTF-8 says UTF-8.
//   NEW-ENVIRON (RFC 1572): LC_ALL, LC_CTYPE and LANG, asked by name; the first of these that is
//     set (in that order, as a C library reads them) says UTF-8 when it names UTF-8.
// Without an accepted CHARSET the choice waits until every question is answered or refused, and
// it is CP437 unless the type or the locale says UTF-8. Each question is sent at most once,
// whatever the client repeats; a reply is read only while it is awaited, and a request of the
// client's own is answered only until the choice is made.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/link/caller_charset.h"

namespace plat {

class TelnetCharsetProbe {
 public:
  static constexpr uint8_t kTtype = 24;
  static constexpr uint8_t kNewEnviron = 39;
  static constexpr uint8_t kCharset = 42;

  // The client's WILL, WONT, DO or DONT (the command byte) for an option. A sub-negotiation
  // the answer calls for is appended to wire.
  void Negotiation(uint8_t command, uint8_t option, std::string& wire);
  // A sub-negotiation from the client: the bytes between its option and IAC SE, with IAC IAC
  // made one 0xFF.
  void Subnegotiation(uint8_t option, std::string_view payload, std::string& wire);

  // Nothing more is awaited: the choice is final.
  bool Settled() const;
  // The client accepted a set (ours, or we accepted its request): it believes that set agreed.
  bool Accepted() const { return accepted_; }
  CallerCharset Choice() const;
  // How the choice was found, for the sysop: "the client accepted CHARSET UTF-8".
  std::string Reason() const;

 private:
  enum class Ask : uint8_t { kNotYet, kAsked, kDone };  // a question's state
  void Charset(std::string_view payload, std::string& wire);
  void Environment(std::string_view payload);

  Ask charset_ = Ask::kNotYet;
  Ask ttype_ = Ask::kNotYet;
  Ask environ_ = Ask::kNotYet;
  bool accepted_ = false;  // the client accepted a set we know: it decides
  CallerCharset acceptedSet_ = CallerCharset::kCp437;
  std::string acceptedName_;
  std::string terminalType_;
  std::string lcAll_, lcCtype_, lang_;
};

}  // namespace plat
