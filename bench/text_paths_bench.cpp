// Micro-benchmarks of the hot text paths, on the simulated PC: the driver's DisplayText with
// its local ANSI interpreter, the class-coloured writer and the pipe-code conversion.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/pipe_codes.h"
#include "common/program_units.h"
#include "common/styled_writer.h"
#include "driver/driver.h"
#include "sim/sim_platform.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "door/censor.h"
#include "door/door_state.h"

using driver::DisplayText;
using driver::EmuAnsi;
using driver::OpenLink;

using common::Config;
using common::ConvertPipeCodes;
using common::InitCommonUnit;
using common::StartUnits;
using common::WriteStyled;

using door::CensorNote;
using door::DoorState;
using door::NoteLines;
using door::ResetDoorState;

namespace {

// A remote ANSI caller on a freshly started driver; what is sent to it is thrown away now and
// then so that the simulated line does not grow without end.
struct OpenDoor {
  sim::SimPlatform pc;
  OpenDoor() {
    // The virtual clock runs on through every fixed wait of millions of iterations.
    pc.SetTimeLimitMs(INT64_MAX / 2);
    StartUnits();
    Config.PipeCodes = 1;
    pc.simLink();
    OpenLink(1, 38400, 38400, "John Doe", "John Doe", 3600, EmuAnsi, 0);
    pc.simLink().ClearSent();
  }
  void Forget() {
    if (pc.simLink().Sent().size() > (1u << 20)) pc.simLink().ClearSent();
  }
};

// A note line as a caller writes it, pipe codes and all.
const std::string kNoteLine =
    "|14Hello|07 everyone, |12this|07 is my note: the quick brown fox jumps, |11twice|07!";

// A painted screen as the bulletin writer produces it: fifteen coloured lines with moves.
std::string AnsiScreen() {
  std::string text = "\x1b[2J\x1b[H";
  for (int row = 1; row <= 15; ++row) {
    text += "\x1b[" + std::to_string(row + 4) + ";1H\x1b[0;1;33m [\x1b[0;36m" +
            std::to_string(row) + "\x1b[1;33m] \x1b[0;37m" + ConvertPipeCodes(kNoteLine, true) +
            "\x1b[K";
  }
  return text;
}

void BM_DisplayTextAnsi(benchmark::State& state) {
  OpenDoor door;
  const std::string screen = AnsiScreen();
  for (auto _ : state) {
    DisplayText(screen, 1);
    door.Forget();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * screen.size()));
}
BENCHMARK(BM_DisplayTextAnsi);

void BM_DisplayTextPlainLine(benchmark::State& state) {
  OpenDoor door;
  const std::string line(79, 'x');
  for (auto _ : state) {
    DisplayText(line, 1);
    door.Forget();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_DisplayTextPlainLine);

void BM_WriteStyled(benchmark::State& state) {
  OpenDoor door;
  const std::string prompt = "   Are You Sure You Want To Hang Up (Y/N) : ";
  for (auto _ : state) {
    WriteStyled(prompt, 255);
    door.Forget();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * prompt.size()));
}
BENCHMARK(BM_WriteStyled);

void BM_ConvertPipeCodes(benchmark::State& state) {
  InitCommonUnit();
  Config.PipeCodes = 1;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertPipeCodes(kNoteLine, true));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kNoteLine.size()));
}
BENCHMARK(BM_ConvertPipeCodes);

// The door's censoring of a full note: fifteen lines of 71 characters against a list of 49
// words, the list read from the home directory as the door reads it for every save.
void BM_CensorNote(benchmark::State& state) {
  OpenDoor door;
  ResetDoorState();
  const std::string home = "/tmp/brim-bench-censor-" + std::to_string(getpid());
  std::filesystem::create_directories(home);
  {
    std::ofstream list(home + "/Censor.Cfg", std::ios::binary);
    for (int i = 0; i < 49; ++i) list << "word" << static_cast<char>('a' + i % 26) << i << "\r\n";
  }
  DoorState.HomeDir = home + "/";
  DoorState.PortNumber = 1;
  Config.StrikeSymbol = '*';
  NoteLines note;
  for (std::size_t i = 0; i < note.size(); ++i) {
    std::string line =
        "The quick brown fox, WORDB1 and worda0, jumps over the lazy dog " + std::to_string(i);
    note[i] = line.substr(0, 71);
  }
  for (auto _ : state) {
    NoteLines lines = note;
    CensorNote(lines);
    benchmark::DoNotOptimize(lines);
    door.Forget();
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_CensorNote);

}  // namespace
