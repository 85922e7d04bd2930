// libFuzzer target for cellconv's readers of text art: the first byte chooses ANSI and plain
// text in UTF-8 or code page 437 (0), a PCBoard screen (1) or an Avatar one (2); what the
// reader accepts round-trips (utf8_round_trip.hpp, bbs_round_trip.hpp).
#include <cstddef>
#include <cstdint>
#include <string>

#include "bbs_round_trip.hpp"
#include "utf8_round_trip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  switch (data[0] % 3) {
    case 0:
      utf8::checkUtf8Reading(data + 1, size - 1);
      break;
    case 1:
      bbs::pcboardRoundTrip(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
      break;
    default:
      bbs::avatarRoundTrip(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
      break;
  }
  return 0;
}
