#include "door/door_link.h"

#include "common/styled_writer.h"
#include "door/door_state.h"
#include "platform/errors.h"
#include "platform/platform.h"

namespace {

void SayLocal(const std::string& text) {
  WriteStyledLocal(text);
  plat::Pc().screen().WriteLn();
}

}  // namespace

void AttachCallerLink(const plat::LinkSpec& spec) {
  plat::LinkOptions options;
  options.rate = DoorState.ConnectRate;
  options.say = [](const std::string& line) { SayLocal("\xFA " + line + " \xFA"); };
  std::string error;
  std::unique_ptr<plat::Link> link = plat::MakeLink(spec, options, &error);
  if (!link) {
    SayLocal("\xFA The caller's link cannot be opened: " + error + " \xFA");
    throw plat::ProgramExit{1};
  }
  plat::Pc().AttachLink(std::move(link));
}
