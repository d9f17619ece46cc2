#pragma once
// Which operating system or multitasker the program runs under, from the answers the machine
// gives to the start-up questions (DOS version, the DESQview, Windows and SHARE tests).
#include <cstdint>

namespace driver {

struct SystemAnswers {
  int dosMajor = 0, dosMinor = 0;  // INT 21h 30h: AL, AH
  bool desqview = false;           // INT 21h 2B01h answered (AL not FFh)
  uint8_t desqviewMajor = 0, desqviewMinor = 0, desqviewWindow = 0;  // BH, BL; DE07h AL
  uint8_t windowsAl = 0, windowsAh = 0;                              // INT 2Fh 1600h
  bool share = false;                                                // INT 2Fh 1000h answered FFh
};

// What this machine answers: the platform's DOS version and no multitasker, no SHARE.
SystemAnswers MachineAnswers();
// Sets SystemVersion, Multitasker, DesqviewWindow and ShareLoaded from the answers.
void DetectSystem(const SystemAnswers& answers);

}  // namespace driver
