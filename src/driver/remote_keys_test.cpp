#include "driver/remote_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driver {

namespace {

// The keys the bytes make, each as its code and, for a sequence, its bytes; "expire" lets the
// lone-Esc wait run out after all bytes are in.
std::vector<std::string> Keys(const std::string& bytes, bool expire = false) {
  RemoteKeyAssembler a;
  std::vector<std::string> keys;
  auto takeAll = [&] {
    while (a.HasKey()) {
      const uint8_t code = a.Take();
      keys.push_back(a.Sequence().empty() ? std::string(1, static_cast<char>(code))
                                          : "seq:" + a.Sequence().substr(1));
    }
  };
  for (char c : bytes) {
    a.Feed(static_cast<uint8_t>(c), 0);
    takeAll();
  }
  if (expire && a.Pending()) {
    EXPECT_EQ(a.DeadlineMs(), kLoneEscMs);
    a.Expire();
  }
  takeAll();
  EXPECT_FALSE(a.Pending()) << bytes;
  return keys;
}

TEST(RemoteKeys, SequencesAreOneKeyAndALoneEscStaysAnEsc) {
  const std::string esc = "\x1b";
  const struct {
    std::string bytes;
    bool expire;
    std::vector<std::string> keys;
  } cases[] = {
      {esc + "[A", false, {"seq:[A"}},
      {esc + "[11~", false, {"seq:[11~"}},
      {esc + "OP", false, {"seq:OP"}},
      {"a" + esc + "[1;5Cb", false, {"a", "seq:[1;5C", "b"}},
      {esc + "x", false, {esc, "x"}},              // Esc before another key: the Esc key
      {esc + esc + "[B", false, {esc, "seq:[B"}},  // the second Esc starts the sequence
      {esc, true, {esc}},                          // nothing follows in time
      {esc + "[", true, {"seq:["}},                // a sequence cut short is still no text
      {esc + "[12\r", false, {"seq:[12", "\r"}},   // a byte no sequence holds ends it
      {esc + "[" + std::string(100, '1') + "m",
       false,
       {"seq:[" + std::string(kSequenceKeep - 2, '1')}},  // a long one is kept in part
  };
  for (const auto& c : cases) EXPECT_EQ(Keys(c.bytes, c.expire), c.keys) << c.bytes;
}

}  // namespace

}  // namespace driver
