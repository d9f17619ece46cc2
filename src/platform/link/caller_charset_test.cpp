/*
 * Checks the name lookups with mixed letter case and with names that must not match, the empty one
 * included.
 */
#include "platform/link/caller_charset.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(CallerCharset, NamesOnTheCommandLineAndFromClients) {
  EXPECT_EQ(ParseCallerCharset("cp437"), CallerCharset::kCp437);
  EXPECT_EQ(ParseCallerCharset("UTF8"), CallerCharset::kUtf8);
  EXPECT_EQ(ParseCallerCharset("utf-8"), CallerCharset::kUtf8);
  EXPECT_EQ(ParseCallerCharset("Auto"), CallerCharset::kAuto);
  EXPECT_EQ(ParseCallerCharset("BOARD"), CallerCharset::kBoard);
  EXPECT_EQ(ParseCallerCharset("latin1"), std::nullopt);
  EXPECT_EQ(ParseCallerCharset(""), std::nullopt);

  // Locale names match because the search looks inside them; "UTF-16" below shares only the "UTF-"
  // and holds neither spelling.
  for (const char* name : {"UTF-8", "utf8", "en_US.UTF-8", "de_DE.utf8"})
    EXPECT_TRUE(NamesUtf8(name)) << name;
  for (const char* name : {"C", "POSIX", "en_US.ISO-8859-1", "", "UTF-16"})
    EXPECT_FALSE(NamesUtf8(name)) << name;
  for (const char* name : {"IBM437", "cp437", "437"}) EXPECT_TRUE(NamesCp437(name)) << name;
  EXPECT_FALSE(NamesCp437("IBM850"));
}

}  // namespace
}  // namespace plat
