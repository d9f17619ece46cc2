#pragma once
// IAC and the telnet commands as they appear on the wire, for writing a test's bytes as text:
// IAC WILL "\x01" is the three bytes FF FB 01.
#define IAC "\xFF"
#define WILL "\xFB"
#define WONT "\xFC"
#define DO "\xFD"
#define DONT "\xFE"
#define SB "\xFA"
#define SE "\xF0"
