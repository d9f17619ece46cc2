/*
 * Builds the border and header bar from the configured look, and sends messages either to the
 * local screen or straight to the caller's link.
 */
#include "door/door_text.h"

#include "common/common_unit.h"
#include "common/config.h"
#include "common/rule_shades.h"
#include "common/styled_writer.h"
#include "platform/platform.h"

namespace door {

using common::Config;
using common::HeaderBarText;
using common::PutText;
using common::RuleChar;
using common::SetColour;
using common::WriteStyledLocal;

const char* const kFarewellCredit = "Your note is in good hands.";

std::string LineChars(int n) {
  // Zero or a negative n gives an empty string; cast unchecked, -1 would become a huge length.
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, RuleChar());
}

void WriteHeaderBar(const std::string& headerText) {
  // Background goes in bits 4 to 6 and text in bits 0 to 3, so 1 and 15 give 0x1F; the masks keep
  // bit 7 clear.
  SetColour(static_cast<uint8_t>((Config.ColorHeaderBackground & 7) << 4 |
                                 (Config.ColorHeaderText & 15)));
  PutText(HeaderBarText(headerText));
}

void SayLocal(const std::string& text) {
  WriteStyledLocal(text);
  plat::Pc().screen().WriteLn();
}

void TellCaller(const std::vector<std::string>& lines) {
  if (!plat::Pc().HasLink()) return;
  plat::Link& link = plat::Pc().Fossil(0);
  // The link is started as OpenLink starts it: a listener waits for its caller here.
  if (!link.Init()) return;
  // Taken by value because the trimming below eats into the line.
  for (std::string line : lines) {
    while (!line.empty() && (line.front() == '\xFA' || line.front() == ' ')) line.erase(0, 1);
    while (!line.empty() && (line.back() == '\xFA' || line.back() == ' ')) line.pop_back();
    link.Transmit(line + "\r\n");
  }
  link.Drain();
}

}  // namespace door
