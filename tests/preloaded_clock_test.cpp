// The door as the default build makes it takes a library preloaded by the dynamic loader, as a
// sysop's or a developer's LD_PRELOAD tools expect: libfaketime sets the door's clock, and the
// log line's time stamp shows the date it was given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/door_home.h"
#include "support/process_runner.h"
#include "support/screen_session.h"

namespace {

// libfaketime.so.1 from Debian's libfaketime package, under its multiarch folder.
std::string Libfaketime() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error)) {
    std::filesystem::path library = entry.path() / "faketime" / "libfaketime.so.1";
    if (std::filesystem::exists(library, error)) return library.string();
  }
  return "";
}

TEST(DoorPreload, TheDoorsClockIsTheOnePreloadedLibfaketimeGives) {
#if BRIM_DOOR_STATIC
  GTEST_SKIP() << "the door is linked wholly static (BRIM_STATIC_DOOR): LD_PRELOAD cannot reach it";
#endif
  std::string library = Libfaketime();
  if (library.empty()) GTEST_SKIP() << "libfaketime is not installed (Debian package faketime)";
  DoorHome home;
  // Under AddressSanitizer its run-time library must come first, and a preloaded one is first.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asanOptions = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
  // The fake clock starts at that moment and runs on; the door's waits keep the real one.
  std::vector<std::string> env = {"QUVEL=" + home.dir,
                                  "TZ=UTC",
                                  "LD_PRELOAD=" + library,
                                  "FAKETIME=@2031-05-04 21:43:00",
                                  "FAKETIME_DONT_FAKE_MONOTONIC=1",
                                  "ASAN_OPTIONS=" + asanOptions};
  ScreenSession door(ScreenSession::kPipes, BuiltProgram("brimlet"), home.dir, {"/D:" + home.drop},
                     env);
  ASSERT_TRUE(door.WaitFor("To Continue:")) << door.Screen() << door.Errors();
  door.Send("\r");
  ASSERT_TRUE(door.WaitFor("Make A Selection:")) << door.Screen();
  door.Send("q");
  EXPECT_EQ(door.WaitExit(), 0) << door.Errors();
  // Each line's stamp: the time (HH:MM), then the date (MM-DD-YY).
  EXPECT_NE(home.Log().find("21:43 <> 05-04-31: John Doe ran Brimlet\r\n"), std::string::npos)
      << home.Log();
}

}  // namespace
