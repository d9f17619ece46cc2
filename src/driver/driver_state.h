#pragma once
// The door driver's single global record: settings, caller fields, link state and hooks.
// Programs read and write its fields directly between driver calls. Texts are code page 437
// strings; an assignment through SetText() keeps at most the field's declared length.
#include <cstdint>
#include <string>

namespace driver {

enum Emulation : uint8_t { EmuPlain = 0, EmuAnsi = 1, EmuAvatar = 2 };
enum MultitaskerKind : uint8_t { MtNone = 0, MtDesqview = 1, MtOs2 = 2, MtWindows = 3 };
enum DriverErrorCode : uint8_t {
  ErrNone = 0,
  ErrNotOpen = 1,
  ErrNoFossil = 2,
  ErrNoEmulation = 10,
  ErrBadDirection = 11,
};

// Declared lengths of the text fields.
constexpr std::size_t kCallerNameLen = 35, kCallerLocationLen = 30, kSystemVersionLen = 15,
                      kPreloadTextLen = 80, kAllowedCharsLen = 255, kFossilIdentLen = 80,
                      kIdentNameLen = 25, kIdentVersionLen = 8, kIdentAuthorLen = 20,
                      kIdentExtraLen = 21;

// Stores text in field, cut to max characters.
inline void SetText(std::string& field, const std::string& text, std::size_t max) {
  field = text.size() > max ? text.substr(0, max) : text;
}

// The hooks' defaults: the driver's own exits (fossil_link.h, input_path.h), and hooks that
// change nothing.
[[noreturn]] void LostCarrierExit();
[[noreturn]] void InactivityExit();
[[noreturn]] void TimeLimitExit();
char KeyUnchanged(char key);
std::string TextUnchanged(const std::string& text);
void NothingToDo();

// The printable ASCII characters, space to tilde: what InputLine accepts unless told otherwise.
std::string PrintableAscii();

// Every field's initial value below is its default: DriverStartup starts from a fresh record,
// then fills in what it detects (the system, the adapter's status colours) and sets the local
// text attribute to 7.
struct DriverStateRecord {
  // Hooks; a program may replace any of them at any time.
  char (*LocalKeyFilter)(char) = KeyUnchanged;   // GetKey calls it on every local key
  char (*RemoteKeyFilter)(char) = KeyUnchanged;  // GetKey calls it on every remote character
  void (*OnCarrierLost)() = LostCarrierExit;     // GetKey calls it when the carrier is gone
  void (*OnInactivity)() = InactivityExit;       // never called: GetKey runs InactivityExit itself
  void (*OnTimeLimit)() = TimeLimitExit;         // never called: GetKey runs TimeLimitExit itself
  void (*OnShutdown)() = NothingToDo;            // DoorExit calls it just before the program ends
  void (*OnLinkOpen)() = NothingToDo;            // OpenLink calls it first
  std::string (*TextFilter)(const std::string&) = TextUnchanged;  // never called by the driver
  // Called on each pass of GetKey that finds no key, just before it waits: a program that keeps
  // the caller's time itself (CountTime off) counts it there, also inside InputLine, and
  // registers with the platform's WakeBy() when it must look again.
  void (*OnKeyWait)() = nullptr;
  // When GetKey last took a key, on the platform clock's MonotonicMs(): a program that keeps its
  // own inactivity limit (CountTime off) counts from it.
  int64_t KeyTakenMs = 0;
  // The pauses that only gave a modem or a DOS multitasker time to settle are skipped
  // (ModemPause): a board that starts a door for every call gets its node back sooner.
  bool NoPauses = false;

  // Caller fields.
  std::string CallerName;            // 35
  std::string CallerAlias;           // 35
  std::string BoardName;             // 35
  std::string BoardSysop = "SysOp";  // 35
  std::string CallerLocation;        // 30
  int32_t CallerSecurity = 0;

  // Link, screen and supervision fields.
  uint8_t Emulation = EmuPlain;
  int32_t TimeLeft = 0;
  int32_t ClockLast = 0;
  int32_t IdleSeconds = 0;
  std::string SystemVersion;  // 15
  uint16_t DesqviewWindow = 0;
  uint8_t Multitasker = MtNone;
  bool ShareLoaded = false;
  uint8_t SavedCursorX = 1, SavedCursorY = 1;
  uint8_t RemoteFg = 0;
  uint8_t RemoteBg = 0;
  bool PlainLocalMono = true;
  char InputMask = 0;
  bool ShowIdentLine = false;
  uint8_t StatusColor = 27, StatusLabelColor = 25, StatusTimeColor = 27, StatusTimeOutColor = 28,
          StatusIdleColor = 27, StatusIdleWarnColor = 154, StatusNodeColor = 25,
          StatusNameColor = 30, StatusAliasColor = 31, StatusRateColor = 25, StatusSystemColor = 25,
          StatusEmulationColor = 25, StatusIdentColor = 27;
  bool MonoDisplay = false;
  bool LocalBell = true;
  bool GiveUpSlices = true;
  bool ShowNode = false;
  bool LocalKeysOn = true, RemoteKeysOn = true;
  bool LocalOutputOn = true, RemoteOutputOn = true;
  bool AnsiBold = false, AnsiBlink = false;
  bool WaitForKey = true;
  bool CountTime = true;
  uint16_t InactivitySeconds = 180;
  bool MinuteWarned = false;
  bool IdleWarned = false;
  uint8_t NodeNumber = 1;
  uint8_t DrawnStatusRow = 0;
  uint8_t StatusGap = 1;
  uint8_t StatusRow = 25;
  uint8_t ExitCode = 0;
  std::string PreloadText;                      // 80
  std::string AllowedChars = PrintableAscii();  // 255
  uint8_t DriverError = ErrNone;
  bool DriverOpen = false;
  int32_t ComPort = 0;
  int32_t BaudRate = 0;
  int32_t SpareRate = 0;
  std::string FossilIdent;  // 80
  uint8_t FossilSpecVersion = 0, FossilRevision = 0;
  bool Online = false;
  std::string IdentName = "Ravelin Driver Unit";  // 25
  std::string IdentVersion = "1.01";              // 8
  std::string IdentAuthor = "Orvel Quint";        // 20
  std::string IdentExtra;                         // 21
};

extern DriverStateRecord DriverState;

}  // namespace driver
