#include "door/alias.h"

#include "common/config.h"
#include "common/string_utils.h"
#include "common/styled_writer.h"
#include "door/carrier_check.h"
#include "door/door_state.h"
#include "door/input_field.h"
#include "driver/driver.h"
#include "platform/platform.h"

namespace door {

using common::Config;
using common::PutLine;
using common::PutText;
using common::SetColour;
using common::UpperCase;
using common::WriteStyled;

namespace {

constexpr int kAliasWidth = 35;

// The BBS alias is offered only when it differs from the caller's name, letter case counting.
bool OfferBbsAlias() {
  // A BBS package that keeps no alias writes an empty one: "BBS Alias ()" offers nothing.
  return Config.GetRaAlias != 0 && DoorState.HaveExitInfo && !DoorState.BbsAlias.empty() &&
         DoorState.BbsAlias != DoorState.FullName;
}

// Callers below sysop level have a picked alias scanned. With CheckAlias on and no alias.Cfg
// the list is empty, yet the sysop's name is still refused.
bool AliasScanned() {
  return Config.CheckAlias != 0 && DoorState.SecurityLevel < Config.SysopSecurity;
}

void RefuseAlias() {
  ShowPrompt(" You have chosen an ");
  SetColour(Config.ColorUserName);
  PutText("unacceptable");
  WriteStyled(" alias, using your real name!", 255);
  PutLine("");
  plat::Pc().Delay(2000);
}

std::string PickAlias() {
  PutLine("");
  PutLine("");
  ShowPrompt("Enter Alias To Use: ");
  CheckCarrier();
  std::string alias = InputField(kAliasWidth);
  if (alias.empty()) alias = DoorState.FullName;
  if (AliasScanned()) {
    PutLine("");
    ShowPrompt("Scanning alias..");
    if (AliasUnacceptable(alias)) {
      RefuseAlias();
      alias = DoorState.FullName;
    }
  }
  return alias;
}

}  // namespace

bool AliasUnacceptable(const std::string& alias) {
  const std::string upperAlias = UpperCase(alias);
  for (const std::string& entry : DoorState.AliasList) {
    CheckCarrier();
    if (!entry.empty() && upperAlias.find(UpperCase(entry)) != std::string::npos) return true;
  }
  return upperAlias == UpperCase(DoorState.SysopName);
}

std::string ChooseAlias() {
  std::string alias;
  if (OfferBbsAlias()) {
    ShowPrompt("Would you like to use your BBS Alias (");
    SetColour(Config.ColorUserName);
    PutText(DoorState.BbsAlias);
    WriteStyled(")? (y/N) : ", 255);
    if (ReadChoice("YN") == 'Y') alias = DoorState.BbsAlias;
  }
  if (Config.PickAlias != 0 && alias.empty() &&
      AskYesNo("Would you like to pick an alias? (y/N) : "))
    alias = PickAlias();
  return alias;
}

}  // namespace door
