#pragma once
// What the door's scenario tests share: a home and a drop directory of their own under /tmp, a
// configuration and drop files written there, the simulated PC, and a run of the door that
// reports how it ended.
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/time_texts.h"
#include "door/door_main.h"
#include "door/door_state.h"
#include "driver/driver_state.h"
#include "formats/config_record.h"
#include "platform/dos/errors.h"
#include "sim/sim_platform.h"
#include "support/ansi_text.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace door_test {

// The door's state as start-up leaves it for a remote ANSI caller on COM1 below sysop level,
// with the default configuration; the units have been started (StartUnits).
inline void StartRemoteCaller() {
  common::Config = formats::DefaultConfigRecord(common::ProgramName, common::ProgramVersion,
                                                common::ProgramAuthor);
  door::ResetDoorState();
  door::DoorState.FullName = "John Doe";
  door::DoorState.PortNumber = 1;
  door::DoorState.ConnectRate = 38400;
  door::DoorState.GraphicsMode = 1;
  door::DoorState.SecurityLevel = 100;
  door::DoorState.MinutesLeft = 60;
  door::DoorState.LastMinute = common::TimeString24();
}

// Once the link is open: the caller's minutes stand still and the idle and last-minute
// warnings count as given, so that no warning breaks into what a test or an input looks at.
inline void HoldCallerTime() {
  driver::DriverState.CountTime = false;
  driver::DriverState.IdleWarned = true;
  driver::DriverState.MinuteWarned = true;
}

// The drop-file fixtures as BBS packages write them.
inline std::string FixtureDir() {
  std::filesystem::path here(__FILE__);
  return (here.parent_path().parent_path().parent_path() / "tests" / "data" / "dropfiles").string();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A DORINFO1.DEF of 12 CR LF lines.
struct Dorinfo {
  std::string port = "COM1", rate = "38400 BAUD,N,8,1", first = "JOHN", last = "DOE",
              location = "SPRINGFIELD, IL", graphics = "1", security = "100", minutes = "45";
  std::string Text() const {
    std::vector<std::string> lines = {"TEST BBS", "SYSOP", "NAME",   port,     rate,     "0",
                                      first,      last,    location, graphics, security, minutes};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  }
};

// What the caller was sent, without the ANSI sequences.
using ::WithoutAnsi;

// Runs body(node) for nodes 0 to count - 1, each in a process of its own started at the same
// time, as several nodes of a board; true when every one of them ended well. A body that
// throws counts as a failure.
inline bool RunNodes(int count, const std::function<void(int)>& body) {
  std::vector<pid_t> children;
  for (int node = 0; node < count; ++node) {
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      try {
        body(node);
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  bool allWell = true;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    allWell = allWell && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return allWell;
}

// The local screen, its rows joined by newlines.
inline std::string ScreenText(const plat::Screen& s) {
  std::string text;
  for (int row = 1; row <= plat::kRows; ++row) text += s.RowText(row) + "\n";
  return text;
}

// Keeps what the local screen wrote while it was still a stream of lines (the start-up's
// messages, before the title screen clears it).
class StreamCapture : public plat::StreamSink {
 public:
  void StreamChar(uint8_t ch, uint8_t) override { text_ += static_cast<char>(ch); }
  void StreamEnded() override {}
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class DoorRun {
 public:
  DoorRun() {
    std::filesystem::create_directories(home_ + "/drop");
    pc_.dos().SetEnv("QUVEL", home_);
    pc_.dos().SetCurrentDir(home_);
    config_ = formats::DefaultConfigRecord("Brimlet", "0.60", "test");
    args_ = {"/D:" + home_ + "/drop"};
    pc_.screen().SetStreamSink(&lines_);
    pc_.simLink();  // the caller of the default drop file is on COM1
  }
  sim::SimPlatform& pc() { return pc_; }
  sim::SimLink& caller() { return pc_.simLink(); }
  sim::SimKeyboard& keys() { return pc_.simKeyboard(); }
  formats::ConfigRecord& config() { return config_; }
  Dorinfo& dorinfo() { return dorinfo_; }
  std::vector<std::string>& args() { return args_; }
  std::optional<std::string>& homeOption() { return homeOption_; }  // --home
  const std::string& home() const { return home_; }
  std::string Home(const std::string& name) const { return home_ + "/" + name; }
  std::string Drop(const std::string& name) const { return home_ + "/drop/" + name; }

  std::optional<plat::LinkSpec>& linkOption() { return linkOption_; }             // --link
  bool& noPausesOption() { return noPauses_; }                                    // --no-pauses
  std::optional<plat::CallerCharset>& charsetOption() { return charsetOption_; }  // --charset
  plat::SyslogFacility& syslogFacilityOption() { return syslogFacility_; }  // --syslog-facility

  // Writes the configuration and the drop file (unless told not to), runs the door and
  // returns its exit code; a run-time error gives its DOS error number and its report.
  int Run(bool writeConfig = true, bool writeDorinfo = true) {
    return RunWith(writeConfig, writeDorinfo,
                   [](const door::DoorOptions& o) { door::RunDoor(o, nullptr); });
  }

  // The same with body in place of the door.
  int RunWith(bool writeConfig, bool writeDorinfo,
              const std::function<void(const door::DoorOptions&)>& body) {
    if (writeConfig) {
      formats::ConfigBytes bytes = config_.ToBytes();
      WriteFile(Home("Brimlet.Cfg"), std::string(bytes.begin(), bytes.end()));
    }
    if (writeDorinfo) WriteFile(Drop("DORINFO1.DEF"), dorinfo_.Text());
    try {
      door::DoorOptions options;
      options.args = args_;
      options.home = homeOption_;
      options.link = linkOption_;
      options.noPauses = noPauses_;
      options.charset = charsetOption_;
      options.syslogFacility = syslogFacility_;
      body(options);
    } catch (const plat::ProgramExit& e) {
      return e.code;
    } catch (const plat::RunError& e) {
      report_ = e.Report();
      return e.code();
    }
    return -1;
  }

  // The caller, at the local keyboard when local, else on the link, goes through the title
  // screen and quits at the menu.
  void QuitAtTheMenu(bool local) {
    if (local) {
      keys().When("To Continue: ", "\r");
      keys().When("Make A Selection: ", "Q");
    } else {
      caller().When("Enter", "\r");
      caller().When("Read Current Message", "Q");
    }
  }

  std::string Screen() const { return ScreenText(const_cast<sim::SimPlatform&>(pc_).screen()); }
  std::string Log() const { return FileBytes(Home("Brimlet.log")); }
  const std::string& Report() const { return report_; }
  // The local lines written before the screen was first cleared.
  const std::string& Lines() const { return lines_.Text(); }

 private:
  sim::SimPlatform pc_;
  TempDir tmp_{"door1-test-"};
  std::string home_ = tmp_.Path();
  formats::ConfigRecord config_;
  Dorinfo dorinfo_;
  std::vector<std::string> args_;
  std::optional<std::string> homeOption_;
  std::optional<plat::LinkSpec> linkOption_;
  bool noPauses_ = false;
  std::optional<plat::CallerCharset> charsetOption_;
  plat::SyslogFacility syslogFacility_ = plat::SyslogFacility::kUser;
  std::string report_;
  StreamCapture lines_;
};

}  // namespace door_test
