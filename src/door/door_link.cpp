/*
 * Settles how a caller is reached, then connects it. ChooseCallerLink weighs the sysop's --link
 * against the drop file and records the result in a CallerLink; AttachCallerLink makes a link of
 * its served part and hands that to the platform. A failure there ends the program by an
 * exception, after the sysop has been told.
 */
#include "door/door_link.h"

#include "door/call_lines.h"
#include "door/door_state.h"
#include "door/door_text.h"
#include "platform/dos/errors.h"
#include "platform/link/caller_charset.h"
#include "platform/link/link_socket.h"
#include "platform/platform.h"

namespace door {

CallerLink ChooseCallerLink(const DropFields& fields, const std::optional<plat::LinkSpec>& given) {
  CallerLink link;
  const bool localInFile = PortFromLine(fields.PortLine) == 0;
  // The same port 0 sets one flag or the other, never both: local without a --link, localInFile
  // with one.
  link.local = localInFile && !given;
  link.localInFile = localInFile && given;
  link.charset = fields.Charset;
  // Filled by the failing socket test below and read in the branch after it, which is reached with
  // a handle only when that test has said no.
  std::string why;
  // With a --link the drop file's socket is not even looked at.
  if (given) {
    link.served = *given;
  } else if (fields.SocketHandle && plat::IsConnectedSocket(*fields.SocketHandle, &why)) {
    link.served.kind = plat::LinkKind::kTelnet;
    link.served.fd = *fields.SocketHandle;
    link.served.negotiated = true;
    link.fromDropFile = true;
  } else if (fields.SocketHandle && *fields.SocketHandle != 0 && !link.local) {
    // Handle 0 is standard input, where the caller is served anyway.
    link.socketNote = "The drop file names the socket " + std::to_string(*fields.SocketHandle) +
                      ", which is not an open connected socket of the door (" + why +
                      "); the caller is served on standard input and output instead";
  }
  return link;
}

void AttachCallerLink(const plat::LinkSpec& linkSpec, std::optional<plat::CallerCharset> charset) {
  plat::LinkOptions options;
  // Taken from the door state, so the caller's rate must be stored there before this call.
  options.rate = DoorState.ConnectRate;
  options.charset = charset;
  options.say = [](const std::string& line) { SayLocal("\xFA " + line + " \xFA"); };
  // By then the local screen mirrors the caller's: the fact goes beside it (a headless door's
  // lines, the watchers' own line), and into the call's end line.
  options.sayLate = [](plat::CallerCharset set, const std::string& line) {
    CallCharsetLate(plat::CallerCharsetName(set));
    plat::Pc().NoteBesideTheScreen("\xFA " + line + " \xFA");
    // A watcher's line holds 80 characters: the reason stays in the others.
    plat::Pc().TellWatchers("Caller character set: " + plat::CallerCharsetName(set) +
                            " from the next screen on (late)");
  };
  std::string error;
  std::unique_ptr<plat::Link> link = plat::MakeLink(linkSpec, options, &error);
  if (!link) {
    SayLocal("\xFA The caller's link cannot be opened: " + error + " \xFA");
    // Comes before the throw because RunDoor writes the call's end line as soon as it catches the
    // exit.
    CallRefused("the caller's link cannot be opened: " + error);
    throw plat::ProgramExit{1};
  }
  plat::Pc().AttachLink(std::move(link));
}

std::string LinkName(const CallerLink& link) {
  const plat::LinkSpec& s = link.served;
  // Tested first: for a local caller served was never chosen and would name a link that is not
  // used.
  if (link.local) return "local";
  switch (s.kind) {
    case plat::LinkKind::kStdio: return "stdio";
    case plat::LinkKind::kSocket: return "socket:" + std::to_string(s.fd);
    case plat::LinkKind::kTelnet: return "telnet:" + std::to_string(s.fd);
    case plat::LinkKind::kTcp: return "tcp:" + s.host + ":" + std::to_string(s.port);
    case plat::LinkKind::kListen: return "listen:" + std::to_string(s.port);
    case plat::LinkKind::kTty: return "tty:" + s.device;
  }
  return "";
}

}  // namespace door
