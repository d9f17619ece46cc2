#include "platform/platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "sim/sim_platform.h"

namespace {

TEST(PlatformInUse, WithoutOneThereIsAClearError) {
  try {
    plat::Pc();
    FAIL() << "Pc() returned with no platform installed";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("no platform is installed"), std::string::npos);
  }
}

// Each platform made is the one in use; when it ends, the one before it is in use again,
// whatever the order in which they end.
TEST(PlatformInUse, TheOneBeforeComesBackWhenItsSuccessorEnds) {
  auto first = std::make_unique<sim::SimPlatform>();
  auto second = std::make_unique<sim::SimPlatform>();
  auto third = std::make_unique<sim::SimPlatform>();
  EXPECT_EQ(&plat::Pc(), third.get());
  third.reset();
  EXPECT_EQ(&plat::Pc(), second.get());
  third = std::make_unique<sim::SimPlatform>();
  second.reset();  // out of turn: the third stays in use, the first comes after it
  EXPECT_EQ(&plat::Pc(), third.get());
  third.reset();
  EXPECT_EQ(&plat::Pc(), first.get());
  first.reset();
  EXPECT_THROW(plat::Pc(), std::logic_error);
}

}  // namespace
