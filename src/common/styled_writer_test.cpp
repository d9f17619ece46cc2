#include "common/styled_writer.h"

#include <gtest/gtest.h>

#include "common/common_unit.h"
#include "common/config.h"
#include "common/program_units.h"
#include "common/rules.h"
#include "driver/driver.h"
#include "platform/dos/errors.h"
#include "sim/sim_platform.h"

namespace common {

using formats::LineTypeSingle;

using driver::DriverState;
using driver::EmuAnsi;
using driver::OpenLink;

namespace {

// A remote ANSI caller on COM1, with nothing sent yet.
class CallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link_ = &pc_.simLink();
    StartUnits();
    OpenLink(1, 38400, 38400, "Ada Lovelace", "", 60, EmuAnsi, 0);
    link_->ClearSent();
  }

  sim::SimPlatform pc_;
  sim::SimLink* link_ = nullptr;
};

TEST_F(CallerTest, WriteStyledChangesColourWithTheCharacterClass) {
  const struct {
    std::string text;
    int maxLen;
    std::string sent;
  } cases[] = {
      {"ABC123", 4, "\x1b[0;40mABC\x1b[1;36;40m1"},
      {"  Hi", 80, "  \x1b[0;40mH\x1b[1;37;40mi"},  // leading blanks before any colour
      {"a b", 80, "\x1b[1;37;40ma b"},              // the blank keeps the colour
      {"x\xFE!9", 80, "\x1b[1;37;40mx\x1b[0;34;40m\xFE\x1b[1;34;40m!\x1b[1;36;40m9"},
      {"Hi", 0, ""},
      // Prepared ANSI: whole, uncoloured, uncut, without its screen clears.
      {"\x1b[2JAB\x1b[1;33mC\x1b[2J", 1, "AB\x1b[1;33mC"},
      {"\x1b[\x1b[2J2Jx", 1, "x"},
  };
  for (const auto& c : cases) {
    DriverState.RemoteFg = 0;  // so every case starts from the same colour
    link_->ClearSent();
    WriteStyled(c.text, c.maxLen);
    EXPECT_EQ(link_->Sent(), c.sent) << '"' << c.text << "\" " << c.maxLen;
  }
}

TEST_F(CallerTest, WriteRuleSetsTheColourAtEveryEvenPosition) {
  Config.ColorLinesDark = 1;
  Config.ColorLinesLight = 9;
  Config.LineType = std::string(LineTypeSingle);
  WriteRule(0);
  EXPECT_EQ(link_->Sent(), "\x1b[0;34;40m");

  for (int count : {1, 2, 79}) {
    link_->ClearSent();
    WriteRule(count);
    const std::string& sent = link_->Sent();
    int chars = 0, colours = 0;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      if (sent[i] == '\xC4') {
        ++chars;
      } else {
        ASSERT_EQ(sent[i], '\x1b') << i;
        // A colour comes first and then before every even position only.
        EXPECT_EQ(chars % 2, colours == 0 ? 0 : 1) << i;
        ++colours;
        i = sent.find('m', i);
        ASSERT_NE(i, std::string::npos);
      }
    }
    EXPECT_EQ(chars, count);
    EXPECT_EQ(colours, 1 + count / 2);
  }
  EXPECT_EQ(pc_.screen().CharAt(1, 1), 0xC4);  // mirrored on the local screen
}

TEST_F(CallerTest, ShutDownEndsWithTheDriversExitCode) {
  DriverState.ExitCode = 3;
  try {
    ShutDown();
  } catch (const plat::ProgramExit& e) {
    EXPECT_EQ(e.code, 3);
    return;
  }
  FAIL() << "the program did not end";
}

}  // namespace

}  // namespace common
