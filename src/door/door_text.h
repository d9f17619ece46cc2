#pragma once
// Texts and small pieces of screen that several of the door's screens share.
#include <string>
#include <vector>

#include "common/header_bar.h"

namespace door {

// The credit after "Thank You For Using Brimlet v0.60 - " on the farewell line.
extern const char* const kFarewellCredit;

// The horizontal border character of the configured LineType, n times.
std::string LineChars(int n);

// Writes the header bar in ColorHeaderText on ColorHeaderBackground (no line end).
void WriteHeaderBar(const std::string& headerText);

// A message for the sysop: on the local screen only (never to the caller), then a line break.
void SayLocal(const std::string& text);

// A refusal for who the caller is, told to the caller as well once the link is attached: each
// line without its "\xFA" framing, as plain text with CR LF and no escape sequence, written out
// before the door ends (a caller who refused ANSI may well have a 7-bit terminal). The link is
// started first, as for a served caller: on listen: the door waits for its caller to tell it.
void TellCaller(const std::vector<std::string>& lines);

}  // namespace door
