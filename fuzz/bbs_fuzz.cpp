// libFuzzer target for cellconv's bulletin-board readers: the first byte chooses PCBoard (even)
// or Avatar (odd); what the reader accepts round-trips through its format.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bbs_round_trip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1U) == 0) {
    bbs::pcboardRoundTrip(bytes);
  } else {
    bbs::avatarRoundTrip(bytes);
  }
  return 0;
}
