#pragma once
// What serves a remote caller's port. The sysop's --link wins, and makes a caller the drop file
// puts at the local keyboard a remote caller on that link; without one, the socket the drop
// file names when it is a connected socket of this process, else standard input and output. It
// is chosen once the drop file has been read, and opened only when the caller is not at the
// local keyboard.
#include <optional>

#include "door/drop_files.h"
#include "platform/link/caller_charset.h"
#include "platform/link/link_spec.h"

namespace door {

struct CallerLink {
  bool local = false;         // the caller sits at the local keyboard: no link at all
  plat::LinkSpec served;      // what serves a remote caller
  bool fromDropFile = false;  // served is the drop file's socket, telnet negotiated by the BBS
  bool localInFile = false;   // the drop file says local; the --link given serves the caller
  // The drop file named a socket that is not an open connected socket of the door: what the
  // sysop is told, on the local screen, in the log and by --check. Empty otherwise.
  std::string socketNote;
  // The caller's character set as the drop file gives it (BBSDEV.DRP): the one the link speaks
  // when no --charset is given.
  std::optional<plat::CallerCharset> charset;
};

// The link as a --link names it ("stdio", "socket:3", "listen:2323"), or "local".
std::string LinkName(const CallerLink& link);

// Looks at the descriptor the drop file names, and opens nothing.
CallerLink ChooseCallerLink(const DropFields& fields, const std::optional<plat::LinkSpec>& given);

// Opens the link and attaches it as the caller's FOSSIL port. When it cannot be opened the
// sysop reads why on the local screen and the program ends with exit code 1. A character set
// given with --charset is the caller's, and the choice is said among the start-up lines once
// the link knows it; without one the caller gets code page 437 and nothing is said.
void AttachCallerLink(const plat::LinkSpec& linkSpec,
                      std::optional<plat::CallerCharset> charset = std::nullopt);

}  // namespace door
