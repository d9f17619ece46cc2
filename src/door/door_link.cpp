#include "door/door_link.h"

#include "door/door_state.h"
#include "door/door_text.h"
#include "platform/dos/errors.h"
#include "platform/link/link_socket.h"
#include "platform/platform.h"

CallerLink ChooseCallerLink(const DropFields& fields, const std::optional<plat::LinkSpec>& given) {
  CallerLink link;
  link.local = PortFromLine(fields.PortLine) == 0;
  if (given) {
    link.served = *given;
  } else if (fields.SocketHandle && plat::IsConnectedSocket(*fields.SocketHandle, nullptr)) {
    link.served.kind = plat::LinkKind::kTelnet;
    link.served.fd = *fields.SocketHandle;
    link.served.negotiated = true;
    link.fromDropFile = true;
  }
  return link;
}

void AttachCallerLink(const plat::LinkSpec& linkSpec, std::optional<plat::CallerCharset> charset) {
  plat::LinkOptions options;
  options.rate = DoorState.ConnectRate;
  options.charset = charset;
  options.say = [](const std::string& line) { SayLocal("\xFA " + line + " \xFA"); };
  std::string error;
  std::unique_ptr<plat::Link> link = plat::MakeLink(linkSpec, options, &error);
  if (!link) {
    SayLocal("\xFA The caller's link cannot be opened: " + error + " \xFA");
    throw plat::ProgramExit{1};
  }
  plat::Pc().AttachLink(std::move(link));
}
