// The telnet input filter: any bytes from a telnet client, in pieces of any size. What reaches
// the door is never more than came in, and a piece cut anywhere (inside a command, between CR
// and LF) gives the same keys as the whole. What the door sends comes back unchanged through a
// client that reads it as telnet.
//
// Input: byte 0 the size of the pieces (1 to 256), then the client's bytes.
#include <cstdlib>
#include <string>

#include "platform/link/link_telnet_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  ++data;
  --size;

  std::string whole, wholeWire;
  {
    plat::TelnetCodec codec;
    codec.Start(wholeWire);
    codec.Receive(data, size, whole, wholeWire);
  }
  std::string pieces, wire;
  plat::TelnetCodec codec;
  codec.Start(wire);
  for (std::size_t at = 0; at < size; at += piece)
    codec.Receive(data + at, std::min(piece, size - at), pieces, wire);
  if (pieces != whole || whole.size() > size) std::abort();

  // The door's own text: CR alone, as the door sends a line end before its LF, is left out so
  // that the client's CR LF folding has nothing to fold.
  std::string text;
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] != '\r') text += static_cast<char>(data[i]);
  std::string sent;
  codec.Send(text, sent);
  plat::TelnetCodec client;
  std::string received, answers;
  client.Receive(reinterpret_cast<const uint8_t*>(sent.data()), sent.size(), received, answers);
  if (received != text) std::abort();
  return 0;
}
