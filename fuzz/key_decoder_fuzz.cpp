// The local keyboard's decoder: any bytes a terminal may send, with the short wait that ends a
// lone Esc at any point (byte 0xFF in the input stands for that wait). An extended key always
// leaves as its two bytes, 0 and a scan code, and after the final wait nothing is left pending.
#include <cstdlib>
#include <vector>

#include "platform/terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  plat::KeyDecoder decoder;
  std::vector<uint8_t> keys;
  auto takeAll = [&] {
    while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF) decoder.Timeout();
    else decoder.Feed(data[i]);
    takeAll();
  }
  decoder.Timeout();
  takeAll();
  if (decoder.Pending()) std::abort();
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == 0 && ++i == keys.size()) std::abort();
  return 0;
}
