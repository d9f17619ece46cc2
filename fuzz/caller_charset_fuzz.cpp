// A telnet client's answers to the character-set questions, and a UTF-8 caller's keys (read as
// --charset=utf8 and as --charset=board read them), in pieces of any size: the choice, the keys and
// the length of what the door answers are the same as for the whole; the reason shown to the sysop
// is short printable ASCII; what the caller types never grows, and each key the door gets comes
// back as itself through the door's output.
//
// Input: byte 0 the size of the pieces (1 to 256), then the client's bytes.
#include <cstdlib>
#include <string>

#include "platform/link/board_typing.h"
#include "platform/link/link_telnet_codec.h"
#include "platform/link/utf8_translation.h"

namespace {

struct Heard {
  std::string keys, answers, cp437, board;
  std::size_t refused = 0;
  plat::CallerCharset choice;
  bool settled;
  std::string reason;
};

Heard Hear(const uint8_t* data, std::size_t size, std::size_t piece) {
  plat::TelnetCodec codec(true);
  plat::Utf8ToCp437 decoder;
  plat::BoardTypingToCp437 board;
  Heard h;
  codec.Start(h.answers);
  for (std::size_t at = 0; at < size; at += piece) {
    std::size_t n = std::min(piece, size - at);
    codec.Receive(data + at, n, h.keys, h.answers);
    decoder.Feed(reinterpret_cast<const char*>(data + at), n, h.cp437);
    h.refused +=
        board.Feed(std::string_view(reinterpret_cast<const char*>(data + at), n), 0, h.board);
  }
  board.Expire(plat::kBoardSequenceMs, h.board);
  h.choice = codec.CharsetProbe()->Choice();
  h.settled = codec.CharsetProbe()->Settled();
  h.reason = codec.CharsetProbe()->Reason();
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  ++data;
  --size;
  Heard whole = Hear(data, size, size ? size : 1);
  Heard pieces = Hear(data, size, piece);
  if (whole.keys != pieces.keys || whole.answers.size() != pieces.answers.size() ||
      whole.cp437 != pieces.cp437 || whole.board != pieces.board ||
      whole.refused != pieces.refused || whole.choice != pieces.choice ||
      whole.settled != pieces.settled || whole.reason != pieces.reason)
    std::abort();
  if (whole.reason.size() > 120 || whole.cp437.size() > size || whole.board.size() > size)
    std::abort();
  for (char c : whole.reason)
    if (c < 0x20 || c > 0x7E) std::abort();

  std::string utf8, back;
  plat::AppendCp437AsUtf8(whole.cp437, utf8);
  plat::Utf8ToCp437().Feed(utf8, back);
  if (back != whole.cp437) std::abort();
  return 0;
}
