#pragma once
// Where the sysop's local screen goes on the real PC, and in which form.
//
// Until a program's first full-screen operation its local output is a stream of lines: coloured
// on the terminal, where they stay in the scroll-back, or plain UTF-8 text to the descriptor of
// a headless screen (standard output or error, never the caller's). From that operation on, a
// screen on the terminal is drawn full screen, and when the program ends the rows it left on the
// screen are written out again as lines, so its last words stay readable. Lines may be held
// back, in order, until the program knows where they belong.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/line_stream.h"
#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_presenter.h"

namespace plat {

class LocalOutput : public StreamSink {
 public:
  // headlessFd: where a headless screen's lines go, -1 for nowhere.
  LocalOutput(const Screen& screen, int headlessFd);
  ~LocalOutput() override;
  LocalOutput(const LocalOutput&) = delete;
  LocalOutput& operator=(const LocalOutput&) = delete;

  // The terminal shows the sysop's screen from now on, in `colours` colours (8 or 16).
  void UseTerminal(int colours);
  bool OnTerminal() const { return place_ != Place::kHeadless; }

  // Where a headless screen's lines go from now on, -1 for nowhere.
  void SetHeadlessFd(int fd) { headlessFd_ = fd; }

  void Hold();
  // Shows the held lines where the output goes now.
  void Release();
  bool Holding() const { return held_.has_value(); }

  // A line of CP437 text apart from the screen: on a headless screen's descriptor, after the
  // lines so far; on the terminal nothing, since the screen there is the caller's copy.
  void NoteLine(const std::string& line);
  // Writes out the lines so far and, once the screen has left the stream, draws it.
  void Present();
  // The terminal's size has changed: the next Present() draws everything again.
  void Resized();
  // Told, just before each full-screen drawing, whether the terminal is too small for it (the
  // size message shows instead): keys typed meanwhile must be dropped before the screen comes.
  void WatchTooSmall(std::function<void(bool tooSmall)> watch) {
    watchTooSmall_ = std::move(watch);
  }

  // The program ends: held lines go to the standard error stream (someone must learn why it
  // ended), a full screen is left and its last rows written out as lines.
  void End();
  // After End(): the local lines reached the standard error stream.
  bool LinesReachedStderr() const { return linesReachedStderr_; }

 private:
  enum class Place { kHeadless, kTerminal, kTerminalGone };  // gone: writing to it failed
  enum class Drawing {
    kLines,       // no full-screen operation yet
    kScreenDue,   // the screen has left the stream; the full-screen drawing is still to start
    kFullScreen,  // drawn full screen
    kFailed,      // the terminal refused full-screen drawing
  };

  void StreamChar(uint8_t ch, uint8_t attr) override;
  void StreamEnded() override;
  void WriteOut(int fd, const std::string& bytes);
  void WriteFinalRows(LineStream& lines, int fd);

  const Screen& screen_;
  int headlessFd_;
  Place place_ = Place::kHeadless;
  Drawing drawing_ = Drawing::kLines;
  std::optional<std::vector<std::pair<uint8_t, uint8_t>>> held_;  // (character, attribute)
  bool linesReachedStderr_ = false;
  int colourSlot_ = -1;
  std::function<void(bool)> watchTooSmall_;
  TerminalPresenter presenter_{0, 1};
  LineStream colourLines_{LineStream::Style::kColour, 8};
  LineStream plainLines_{LineStream::Style::kPlain, 0};
};

}  // namespace plat
